// What every back end shares: the selected objects and their save stack, and text layout
// (line splitting, measuring, vertical centring), so a raster and a metafile lay text out
// identically. Back ends draw primitives from the current state.
#pragma once

#include <optional>
#include <vector>

#include "platform/gdi/surface.h"

namespace zm::gdi {

struct SurfaceState {
    Pen pen;
    FontHandle font;
    ColorRef textColor = 0;
    ColorRef backgroundColor = 0x00FFFFFF;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    std::optional<Region> clip;
    Point position;
};

class SurfaceBase : public virtual Surface {
public:
    SurfaceBase();

    Pen SelectPen(const Pen& pen) override;
    FontHandle SelectFont(FontHandle font) override;
    ColorRef SetTextColor(ColorRef c) override;
    ColorRef SetBackgroundColor(ColorRef c) override;
    BackgroundMode SetBackgroundMode(BackgroundMode mode) override;
    const FontHandle& CurrentFont() const override { return m_state.font; }
    void Save() override;
    void Restore() override;
    void SelectClipRegion(const Region* region) override;
    Rect GetClipBox() const override;
    void IntersectClipRect(const Rect& r) override;
    Point MoveTo(Point p) override;
    void LineTo(Point p) override;
    int DrawText(std::u16string_view text, Rect& r, unsigned format) override;
    Size GetTextExtent(std::u16string_view text) const override;
    TextMetrics GetTextMetrics() const override;

    // One line of text with its top-left at origin, each code unit advancing by advances[i]
    // (nullptr: the font's own advances), optionally clipped to clipRect. Metafile playback
    // uses it directly.
    void TextOut(Point origin, std::u16string_view text, const std::vector<int>* advances, const Rect* clipRect);

    const SurfaceState& State() const { return m_state; }

protected:
    // Extent of the whole surface, the clip box when no clip region is selected.
    virtual Rect DeviceBounds() const = 0;
    virtual void DrawLine(Point from, Point to) = 0;
    virtual void DrawTextRun(Point origin, std::u16string_view text, const std::vector<int>& advances,
                             const Rect* clipRect) = 0;
    // Called after the clip region changed (selection or restore).
    virtual void ClipChanged() {}

private:
    SurfaceState m_state;
    std::vector<SurfaceState> m_saved;
};

} // namespace zm::gdi
