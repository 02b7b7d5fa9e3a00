// A surface that records what the seal drawing asks of it (arcs, lines, text runs, pictures)
// together with the clip in force at the time, so tests assert layout facts, not pixels.
#pragma once

#include "platform/gdi/surface_base.h"

#include <optional>
#include <string>
#include <vector>

class RecordingSurface : public zm::gdi::SurfaceBase {
public:
    using Rect = zm::gdi::Rect;
    using Point = zm::gdi::Point;
    using Region = zm::gdi::Region;

    struct ArcCall {
        Rect box;
        Point start, end;
        int penWidth;
    };
    struct LineCall {
        Point from, to;
        std::optional<Region> clip;
    };
    struct TextCall {
        Point origin;
        std::u16string text;
        int em;
        std::optional<Rect> clipRect;
        std::optional<Region> clip;
    };
    struct PictureCall {
        Rect dest;
        std::optional<Region> clip;
    };

    explicit RecordingSurface(int width, int height,
                              zm::gdi::DeviceTechnology technology = zm::gdi::DeviceTechnology::Memory, int dpi = 96)
        : m_bounds{0, 0, width, height}, m_technology(technology), m_dpi(dpi)
    {
    }

    zm::gdi::DeviceTechnology Technology() const override { return m_technology; }
    int LogPixelsX() const override { return m_dpi; }
    int LogPixelsY() const override { return m_dpi; }
    void FillRect(const Rect&, zm::gdi::ColorRef) override {}
    void Arc(const Rect& box, Point start, Point end) override { arcs.push_back({box, start, end, State().pen.width}); }
    void Blit(const Rect&, const zm::gdi::Bitmap&, Point, zm::gdi::RasterOp) override {}
    void StretchBitmap(const Rect& dest, const zm::gdi::Bitmap&, const Rect&) override
    {
        pictures.push_back({dest, State().clip});
    }
    void DrawMetafile(const Rect& dest, const zm::gdi::Metafile&) override { pictures.push_back({dest, State().clip}); }

    std::vector<ArcCall> arcs;
    std::vector<LineCall> lines;
    std::vector<TextCall> texts;
    std::vector<PictureCall> pictures;

protected:
    Rect DeviceBounds() const override { return m_bounds; }
    void DrawLine(Point from, Point to) override { lines.push_back({from, to, State().clip}); }
    void DrawTextRun(Point origin, std::u16string_view text, const std::vector<int>&, const Rect* clipRect) override
    {
        texts.push_back({origin, std::u16string(text), State().font ? State().font->EmPixels() : 0,
                         clipRect ? std::optional<Rect>(*clipRect) : std::nullopt, State().clip});
    }

private:
    Rect m_bounds;
    zm::gdi::DeviceTechnology m_technology;
    int m_dpi;
};
