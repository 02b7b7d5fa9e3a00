// One drawing interface for every target (raster memory, display, printer, enhanced metafile),
// modelled on a device context: selected pen, font, text colour, background mode and clip
// region, and the operations the seal drawing uses. Coordinates are integers in the surface's
// units (pixels); right and bottom edges are exclusive.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"
#include "platform/gdi/font.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/metafile.h"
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

// Flags of DrawText.
namespace text_format {
inline constexpr unsigned kLeft = 0x0000;
inline constexpr unsigned kVCenter = 0x0004;      // with kSingleLine: centred between top and bottom
inline constexpr unsigned kSingleLine = 0x0020;   // line breaks are not broken at
inline constexpr unsigned kNoClip = 0x0100;       // without it the text is clipped to the rectangle
inline constexpr unsigned kCalcRect = 0x0400;     // measure only: right and bottom are set, nothing drawn
} // namespace text_format

class Surface {
public:
    virtual ~Surface() = default;

    virtual DeviceTechnology Technology() const = 0;
    virtual int LogPixelsX() const = 0;
    virtual int LogPixelsY() const = 0;

    // Selection: each returns what was selected before, so a caller restores by selecting it
    // again. A fresh surface has a black one-pixel solid pen, DefaultFont(), black text, an
    // opaque background in white and no clip region.
    virtual Pen SelectPen(const Pen& pen) = 0;
    // A null handle selects DefaultFont().
    virtual FontHandle SelectFont(FontHandle font) = 0;
    virtual ColorRef SetTextColor(ColorRef c) = 0;
    virtual ColorRef SetBackgroundColor(ColorRef c) = 0;
    virtual BackgroundMode SetBackgroundMode(BackgroundMode mode) = 0;
    virtual const FontHandle& CurrentFont() const = 0;

    // Pushes / pops pen, font, colours, background mode, clip region and current position.
    // A Restore without a matching Save does nothing.
    virtual void Save() = 0;
    virtual void Restore() = 0;

    // Clip. nullptr removes the clip region; the region is copied.
    virtual void SelectClipRegion(const Region* region) = 0;
    // Bounding box of the clip region, or of the whole surface when there is none.
    virtual Rect GetClipBox() const = 0;
    // Narrows the clip to its intersection with r (r alone when there is no clip).
    virtual void IntersectClipRect(const Rect& r) = 0;

    // Fills r with a solid colour (no pen, clipped).
    virtual void FillRect(const Rect& r, ColorRef c) = 0;
    // Counter-clockwise arc of the ellipse inscribed in box, from the ray through start to the
    // ray through end; coinciding rays draw the whole ellipse. Stroked with the pen.
    virtual void Arc(const Rect& box, Point start, Point end) = 0;
    // Closed polygons filled together with a solid colour by fillMode (nullopt: not filled),
    // each then outlined through its vertices with the pen. Polygons of fewer than two points
    // are left out. The current position does not move. A back end that cannot fill draws
    // the outlines alone (this default).
    virtual void Polygon(const std::vector<std::vector<Point>>& polygons, std::optional<ColorRef> fill,
                         PolyFillMode fillMode)
    {
        (void)fill, (void)fillMode;
        for (const auto& poly : polygons) {
            if (poly.size() < 2)
                continue;
            const Point before = MoveTo(poly.front());
            for (std::size_t i = 1; i < poly.size(); ++i)
                LineTo(poly[i]);
            LineTo(poly.front());
            MoveTo(before);
        }
    }
    // Moves the current position; returns the previous one.
    virtual Point MoveTo(Point p) = 0;
    // Line from the current position to p, p itself not drawn; p becomes the current position.
    virtual void LineTo(Point p) = 0;

    // Text in r with text_format flags, in the selected font and text colour; line breaks (CR,
    // LF, CR LF) start new lines unless kSingleLine; no word wrap. Returns the height of the
    // text; with kCalcRect sets r.right and r.bottom to the text's extent from r's left-top.
    virtual int DrawText(std::u16string_view text, Rect& r, unsigned format) = 0;
    // Width of the text in the selected font and the font's cell height.
    virtual Size GetTextExtent(std::u16string_view text) const = 0;
    virtual TextMetrics GetTextMetrics() const = 0;

    // Copies src's rectangle at srcOrigin, dest's size, onto dest with a raster operation
    // (clipped; parts outside src are left as they are).
    virtual void Blit(const Rect& dest, const Bitmap& src, Point srcOrigin, RasterOp op) = 0;
    // Draws src's rectangle srcRect (top-down pixel coordinates) scaled into dest.
    virtual void StretchBitmap(const Rect& dest, const Bitmap& src, const Rect& srcRect) = 0;
    void StretchBitmap(const Rect& dest, const Bitmap& src)
    {
        StretchBitmap(dest, src, Rect{0, 0, src.Width(), src.Height()});
    }
    // Plays the metafile with its bounds mapped onto dest.
    virtual void DrawMetafile(const Rect& dest, const Metafile& mf) = 0;
};

} // namespace zm::gdi
