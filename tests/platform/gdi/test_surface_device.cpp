// The Surface keeps the state and hands it to its Device with every primitive: a device of
// lines and clip notices shows what reaches a back end.
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

namespace zm::gdi {
namespace {

struct Seen {
    struct LineCall {
        Point from, to;
        Pen pen;
        std::optional<Region> clip;
    };
    std::vector<LineCall> lines;
    std::vector<std::optional<Region>> clipNotices;
};

// Records lines and clip notices; the other primitives are not used here.
class LineDevice final : public Device {
public:
    explicit LineDevice(Seen& seen) : m_seen(seen) {}
    DeviceTechnology Technology() const override { return DeviceTechnology::Memory; }
    int LogPixelsX() const override { return 96; }
    int LogPixelsY() const override { return 96; }
    Rect Bounds() const override { return Rect{0, 0, 50, 40}; }
    void ClipChanged(const SurfaceState& st) override { m_seen.clipNotices.push_back(st.clip); }
    void FillRect(const SurfaceState&, const Rect&, ColorRef) override {}
    void Arc(const SurfaceState&, const Rect&, Point, Point) override {}
    void Line(const SurfaceState& st, Point from, Point to) override { m_seen.lines.push_back({from, to, st.pen, st.clip}); }
    void TextRun(const SurfaceState&, Point, std::u16string_view, const std::vector<int>&, const Rect*) override {}
    void Blit(const SurfaceState&, const Rect&, const Bitmap&, Point, RasterOp) override {}
    void StretchBitmap(const SurfaceState&, const Rect&, const Bitmap&, const Rect&) override {}

private:
    Seen& m_seen;
};

TEST(SurfaceOverDevice, PrimitivesGetTheStateInForceAndRestoreTellsTheDeviceOfTheClip)
{
    Seen seen;
    Surface s(std::make_unique<LineDevice>(seen));
    EXPECT_EQ(s.GetClipBox(), (Rect{0, 0, 50, 40}));   // the device's extent without a clip
    const Pen red{PenStyle::Solid, 3, Rgb(255, 0, 0)};
    s.Save();
    s.SelectPen(red);
    s.IntersectClipRect(Rect{5, 5, 20, 20});
    s.MoveTo(Point{1, 2});
    s.LineTo(Point{9, 9});
    s.Restore();
    s.LineTo(Point{30, 30});   // from where the save left the position, with the saved pen

    ASSERT_EQ(seen.lines.size(), 2u);
    EXPECT_EQ(seen.lines[0].from, (Point{1, 2}));
    EXPECT_EQ(seen.lines[0].pen, red);
    EXPECT_EQ(seen.lines[0].clip, Region::FromRect(Rect{5, 5, 20, 20}));
    EXPECT_EQ(seen.lines[1].from, (Point{0, 0}));
    EXPECT_EQ(seen.lines[1].pen, Pen{});
    EXPECT_FALSE(seen.lines[1].clip);
    ASSERT_EQ(seen.clipNotices.size(), 2u);   // the intersection, then the restore
    EXPECT_FALSE(seen.clipNotices[1]);
}

TEST(SurfaceOverDevice, ADeviceThatCannotFillOutlinesPolygonsWithThePenOnly)
{
    Seen seen;
    Surface s(std::make_unique<LineDevice>(seen));
    s.MoveTo(Point{7, 7});
    s.Polygon({{{0, 0}, {10, 0}, {10, 10}}, {{3, 3}}}, Rgb(0, 0, 255), PolyFillMode::Alternate);
    ASSERT_EQ(seen.lines.size(), 3u);   // the single point is left out
    EXPECT_EQ(seen.lines[2].from, (Point{10, 10}));
    EXPECT_EQ(seen.lines[2].to, (Point{0, 0}));   // closed
    EXPECT_EQ(s.State().position, (Point{7, 7}));
    s.SelectPen(Pen{PenStyle::Null, 1, 0});
    s.Polygon({{{0, 0}, {10, 0}, {10, 10}}}, std::nullopt, PolyFillMode::Alternate);
    EXPECT_EQ(seen.lines.size(), 3u);
}

} // namespace
} // namespace zm::gdi
