// What a drawing target does: the primitives a Surface draws with. Each is handed the
// surface's state (pen, font, colours, clip), so a device keeps no selections of its own; the
// Surface keeps them, saves them and lays text out, so every device lays text out alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"
#include "platform/gdi/font.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"

namespace zm::gdi {

enum class BackgroundMode { Transparent = 1, Opaque = 2 };

// Raster operations of a blit, with the codes a metafile records.
enum class RasterOp : std::uint32_t {
    Copy = 0x00CC0020,   // source
    And = 0x008800C6,    // source AND destination
    Or = 0x00EE0086,     // source OR destination
};

// How overlapping polygons fill: alternate leaves every second crossing out (holes), winding
// fills whatever a polygon winds round.
enum class PolyFillMode : std::uint32_t { Alternate = 1, Winding = 2 };

enum class DeviceTechnology { RasterDisplay, RasterPrinter, Memory, Metafile };

// The selected objects of a surface, and what its save stack holds.
struct SurfaceState {
    Pen pen;
    FontHandle font;
    ColorRef textColor = 0;
    ColorRef backgroundColor = 0x00FFFFFF;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    std::optional<Region> clip;
    Point position;
};

class Device {
public:
    virtual ~Device() = default;

    virtual DeviceTechnology Technology() const = 0;
    virtual int LogPixelsX() const = 0;
    virtual int LogPixelsY() const = 0;
    // Extent of the whole target, the clip box when no clip region is selected.
    virtual Rect Bounds() const = 0;
    // Called after the state's clip region changed (selection or restore).
    virtual void ClipChanged(const SurfaceState& state) { (void)state; }

    // The operations as Surface describes them, drawn with the state given.
    virtual void FillRect(const SurfaceState& state, const Rect& r, ColorRef c) = 0;
    virtual void Arc(const SurfaceState& state, const Rect& box, Point start, Point end) = 0;
    // A device that cannot fill draws the outlines alone (this default).
    virtual void Polygon(const SurfaceState& state, const std::vector<std::vector<Point>>& polygons,
                         std::optional<ColorRef> fill, PolyFillMode fillMode);
    // A line with a pen that is not null, to excluded.
    virtual void Line(const SurfaceState& state, Point from, Point to) = 0;
    // One line of text, its top-left at origin, code unit i advancing by advances[i].
    virtual void TextRun(const SurfaceState& state, Point origin, std::u16string_view text,
                         const std::vector<int>& advances, const Rect* clipRect) = 0;
    virtual void Blit(const SurfaceState& state, const Rect& dest, const Bitmap& src, Point srcOrigin, RasterOp op) = 0;
    virtual void StretchBitmap(const SurfaceState& state, const Rect& dest, const Bitmap& src, const Rect& srcRect) = 0;
};

} // namespace zm::gdi
