// One drawing interface for every target (raster memory, display, printer, enhanced metafile),
// modelled on a device context: selected pen, font, text colour, background mode and clip
// region, their save stack, and the operations the seal drawing uses, drawn by the Device the
// surface is made over. Coordinates are integers in the surface's units (pixels); right and
// bottom edges are exclusive.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/gdi/metafile.h"

namespace zm::gdi {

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
    explicit Surface(std::unique_ptr<Device> device);
    virtual ~Surface();
    Surface(Surface&&) noexcept;
    Surface& operator=(Surface&&) noexcept;

    DeviceTechnology Technology() const { return m_device->Technology(); }
    int LogPixelsX() const { return m_device->LogPixelsX(); }
    int LogPixelsY() const { return m_device->LogPixelsY(); }

    // Selection: each returns what was selected before, so a caller restores by selecting it
    // again. A fresh surface has a black one-pixel solid pen, DefaultFont(), black text, an
    // opaque background in white and no clip region.
    Pen SelectPen(const Pen& pen);
    // A null handle selects DefaultFont().
    FontHandle SelectFont(FontHandle font);
    ColorRef SetTextColor(ColorRef c);
    ColorRef SetBackgroundColor(ColorRef c);
    BackgroundMode SetBackgroundMode(BackgroundMode mode);
    const FontHandle& CurrentFont() const;
    const SurfaceState& State() const { return m_state; }   // its font is null until first used

    // Pushes / pops pen, font, colours, background mode, clip region and current position.
    // A Restore without a matching Save does nothing.
    void Save();
    void Restore();

    // Clip. nullptr removes the clip region; the region is copied.
    void SelectClipRegion(const Region* region);
    // Bounding box of the clip region, or of the whole surface when there is none.
    Rect GetClipBox() const;
    // Narrows the clip to its intersection with r (r alone when there is no clip).
    void IntersectClipRect(const Rect& r);

    // Fills r with a solid colour (no pen, clipped).
    void FillRect(const Rect& r, ColorRef c) { m_device->FillRect(m_state, r, c); }
    // Counter-clockwise arc of the ellipse inscribed in box, from the ray through start to the
    // ray through end; coinciding rays draw the whole ellipse. Stroked with the pen.
    void Arc(const Rect& box, Point start, Point end) { m_device->Arc(m_state, box, start, end); }
    // Closed polygons filled together with a solid colour by fillMode (nullopt: not filled),
    // each then outlined through its vertices with the pen. Polygons of fewer than two points
    // are left out. The current position does not move.
    void Polygon(const std::vector<std::vector<Point>>& polygons, std::optional<ColorRef> fill, PolyFillMode fillMode)
    {
        m_device->Polygon(m_state, polygons, fill, fillMode);
    }
    // Moves the current position; returns the previous one.
    Point MoveTo(Point p);
    // Line from the current position to p, p itself not drawn; p becomes the current position.
    void LineTo(Point p);

    // Text in r with text_format flags, in the selected font and text colour; line breaks (CR,
    // LF, CR LF) start new lines unless kSingleLine; no word wrap. Returns the height of the
    // text; with kCalcRect sets r.right and r.bottom to the text's extent from r's left-top.
    int DrawText(std::u16string_view text, Rect& r, unsigned format);
    // One line of text with its top-left at origin, each code unit advancing by advances[i]
    // (nullptr: the font's own advances), optionally clipped to clipRect. Metafile playback
    // uses it directly.
    void TextOut(Point origin, std::u16string_view text, const std::vector<int>* advances, const Rect* clipRect);
    // Width of the text in the selected font and the font's cell height.
    Size GetTextExtent(std::u16string_view text) const;
    TextMetrics GetTextMetrics() const;

    // Copies src's rectangle at srcOrigin, dest's size, onto dest with a raster operation
    // (clipped; parts outside src are left as they are).
    void Blit(const Rect& dest, const Bitmap& src, Point srcOrigin, RasterOp op)
    {
        m_device->Blit(m_state, dest, src, srcOrigin, op);
    }
    // Draws src's rectangle srcRect (top-down pixel coordinates) scaled into dest.
    void StretchBitmap(const Rect& dest, const Bitmap& src, const Rect& srcRect)
    {
        m_device->StretchBitmap(m_state, dest, src, srcRect);
    }
    void StretchBitmap(const Rect& dest, const Bitmap& src)
    {
        StretchBitmap(dest, src, Rect{0, 0, src.Width(), src.Height()});
    }
    // Plays the metafile with its bounds mapped onto dest.
    void DrawMetafile(const Rect& dest, const Metafile& mf);

protected:
    Device& GetDevice() { return *m_device; }
    const Device& GetDevice() const { return *m_device; }

private:
    std::unique_ptr<Device> m_device;
    // Its font is DefaultFont() resolved on first use: a surface made only to ask its
    // resolution must not load the font catalog.
    mutable SurfaceState m_state;
    std::vector<SurfaceState> m_saved;
};

} // namespace zm::gdi
