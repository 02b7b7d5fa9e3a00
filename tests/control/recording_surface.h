// A surface that records what the seal drawing asks of it (arcs, lines, text runs, pictures)
// together with the clip in force at the time, so tests assert layout facts, not pixels.
#pragma once

#include "platform/gdi/surface.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Replaces real drawing with lists of calls. The device receives each call with the drawing state
// and appends what tests look at to one of four vectors, in call order; fills and blits are
// dropped. The surface creates the device, hands it to its base class and exposes the vectors by
// reference, so a test draws on the surface and reads the results from the same object.
class RecordingDevice final : public zm::gdi::Device {
public:
    using Rect = zm::gdi::Rect;
    using Point = zm::gdi::Point;
    using Region = zm::gdi::Region;
    using State = zm::gdi::SurfaceState;

    struct ArcCall {
        Rect box;
        Point start, end;
        int penWidth;
    };
    struct LineCall {
        Point from, to;
        std::optional<Region> clip;
    };
    // clipRect is the rectangle passed with this one run, while clip is the region held in the
    // drawing state. Each is empty when there was none, so a test can tell which of the two limits
    // the text.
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

    RecordingDevice(int width, int height, zm::gdi::DeviceTechnology technology, int dpi)
        : m_bounds{0, 0, width, height}, m_technology(technology), m_dpi(dpi)
    {
    }

    zm::gdi::DeviceTechnology Technology() const override { return m_technology; }
    int LogPixelsX() const override { return m_dpi; }
    int LogPixelsY() const override { return m_dpi; }
    Rect Bounds() const override { return m_bounds; }
    void FillRect(const State&, const Rect&, zm::gdi::ColorRef) override {}
    void Arc(const State& st, const Rect& box, Point start, Point end) override
    {
        arcs.push_back({box, start, end, st.pen.width});
    }
    void Line(const State& st, Point from, Point to) override { lines.push_back({from, to, st.clip}); }
    void TextRun(const State& st, Point origin, std::u16string_view text, const std::vector<int>&,
                 const Rect* clipRect) override
    {
        // The text is copied because a string_view does not own its characters. An em of 0 means
        // that the state had no font.
        texts.push_back({origin, std::u16string(text), st.font ? st.font->EmPixels() : 0,
                         clipRect ? std::optional<Rect>(*clipRect) : std::nullopt, st.clip});
    }
    void Blit(const State&, const Rect&, const zm::gdi::Bitmap&, Point, zm::gdi::RasterOp) override {}
    void StretchBitmap(const State& st, const Rect& dest, const zm::gdi::Bitmap&, const Rect&) override
    {
        pictures.push_back({dest, st.clip});
    }

    std::vector<ArcCall> arcs;
    std::vector<LineCall> lines;
    std::vector<TextCall> texts;
    std::vector<PictureCall> pictures;

private:
    Rect m_bounds;
    zm::gdi::DeviceTechnology m_technology;
    int m_dpi;
};

class RecordingSurface : public zm::gdi::Surface {
public:
    explicit RecordingSurface(int width, int height,
                              zm::gdi::DeviceTechnology technology = zm::gdi::DeviceTechnology::Memory, int dpi = 96)
        : RecordingSurface(new RecordingDevice(width, height, technology, dpi))
    {
    }

    // The calls the device recorded; they stay with the device when the surface moves.
    std::vector<RecordingDevice::ArcCall>& arcs;
    std::vector<RecordingDevice::LineCall>& lines;
    std::vector<RecordingDevice::TextCall>& texts;
    std::vector<RecordingDevice::PictureCall>& pictures;

private:
    // Takes ownership of device. The unique_ptr goes to the base class, which is initialised
    // first; the references then bind through the raw pointer, which still names the same device.
    explicit RecordingSurface(RecordingDevice* device)
        : Surface(std::unique_ptr<zm::gdi::Device>(device)), arcs(device->arcs), lines(device->lines),
          texts(device->texts), pictures(device->pictures)
    {
    }
};
