// Filled polygons: the pixels on the raster back end, and the same pixels after recording
// into an enhanced metafile and playing it back.
#include "emf_walk.h"
#include "gdi_test_support.h"
#include "platform/gdi/emf_format.h"
#include "platform/gdi/metafile_surface.h"

#include <gtest/gtest.h>

#include <functional>

namespace zm::gdi {
namespace {

constexpr ColorRef kWhite = 0x00FFFFFF;
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);

using Polygons = std::vector<std::vector<Point>>;

// A 40 × 40 square with a 20 × 20 square inside, both wound the same way.
const Polygons kSquareWithInner{{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {{10, 10}, {30, 10}, {30, 30}, {10, 30}}};

struct PolygonCase {
    const char* name;
    Polygons polygons;
    std::optional<ColorRef> fill;
    PolyFillMode mode;
    Pen pen;
    // Pixels and the colour each must have.
    std::vector<std::pair<Point, ColorRef>> expect;
};

void Draw(Surface& s, const PolygonCase& c)
{
    s.SelectPen(c.pen);
    s.Polygon(c.polygons, c.fill, c.mode);
}

class PolygonPixels : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonPixels, OnTheRaster)
{
    auto s = testing::WhiteRaster(60, 60);
    s->MoveTo(Point{5, 55});
    Draw(*s, GetParam());
    for (const auto& [p, c] : GetParam().expect)
        EXPECT_EQ(s->GetPixel(p.x, p.y), c) << p.x << "," << p.y;
    // The current position stays where it was.
    EXPECT_EQ(s->MoveTo(Point{}), (Point{5, 55}));
}

TEST_P(PolygonPixels, AfterARecordAndPlayRoundTrip)
{
    const Rect frame{0, 0, 60 * 2540 / 96, 60 * 2540 / 96};
    auto rec = CreateMetafileSurface(u"", nullptr, &frame, u"");
    Draw(*rec, GetParam());
    auto mf = rec->Close();
    ASSERT_TRUE(mf);
    auto s = testing::WhiteRaster(60, 60);
    s->DrawMetafile(Rect{0, 0, 60, 60}, *mf);
    for (const auto& [p, c] : GetParam().expect)
        EXPECT_EQ(s->GetPixel(p.x, p.y), c) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonPixels,
    ::testing::Values(
        PolygonCase{"FilledWithOutline", {{{10, 10}, {50, 10}, {50, 50}, {10, 50}}}, kRed, PolyFillMode::Alternate,
                    Pen{PenStyle::Solid, 1, kBlue},
                    {{{30, 30}, kRed}, {{11, 11}, kRed}, {{10, 30}, kBlue}, {{50, 30}, kBlue}, {{30, 50}, kBlue},
                     {{51, 30}, kWhite}, {{9, 30}, kWhite}}},
        PolygonCase{"FilledWithoutPen", {{{10, 10}, {50, 10}, {50, 50}, {10, 50}}}, kRed, PolyFillMode::Alternate,
                    Pen{PenStyle::Null, 1, 0},
                    {{{10, 10}, kRed}, {{49, 49}, kRed}, {{50, 30}, kWhite}, {{30, 50}, kWhite}}},
        PolygonCase{"OutlineOnly", {{{10, 10}, {50, 10}, {50, 50}, {10, 50}}}, std::nullopt, PolyFillMode::Alternate,
                    Pen{}, {{{30, 30}, kWhite}, {{10, 30}, 0}, {{30, 10}, 0}}},
        PolygonCase{"AlternateLeavesAHole", kSquareWithInner, kBlue, PolyFillMode::Alternate, Pen{PenStyle::Null, 1, 0},
                    {{{5, 5}, kBlue}, {{20, 20}, kWhite}, {{45, 45}, kWhite}}},
        PolygonCase{"WindingFillsIt", kSquareWithInner, kBlue, PolyFillMode::Winding, Pen{PenStyle::Null, 1, 0},
                    {{{5, 5}, kBlue}, {{20, 20}, kBlue}}},
        PolygonCase{"Triangle", {{{0, 0}, {40, 0}, {0, 40}}}, kRed, PolyFillMode::Alternate, Pen{PenStyle::Null, 1, 0},
                    {{{5, 5}, kRed}, {{30, 30}, kWhite}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The recorder writes a brush as it does pens: created, selected, and deleted when replaced;
// a polygon without fill selects the stock null brush.
TEST(MetafilePolygon, BrushesAreCreatedSelectedAndDeleted)
{
    auto rec = CreateMetafileSurface(u"", nullptr, nullptr, u"");
    const Polygons square{{{0, 0}, {10, 0}, {10, 10}}};
    rec->Polygon(square, kRed, PolyFillMode::Alternate);
    rec->Polygon(square, kRed, PolyFillMode::Alternate);   // same brush: nothing new
    rec->Polygon(square, kBlue, PolyFillMode::Winding);
    rec->Polygon(square, std::nullopt, PolyFillMode::Winding);
    auto mf = rec->Close();
    ASSERT_TRUE(mf);
    std::vector<std::uint32_t> brushes, brushSlots, deleted, selected, modes;
    int polygons = 0;
    for (const auto& r : testing::WalkEmf(mf->Bytes())) {
        if (r.type == emf::kCreateBrushIndirect) {
            brushes.push_back(r.U32(16));
            brushSlots.push_back(r.U32(8));
            EXPECT_EQ(r.U32(12), emf::kBrushSolid);
        }
        if (r.type == emf::kDeleteObject)
            deleted.push_back(r.U32(8));
        if (r.type == emf::kSelectObject)
            selected.push_back(r.U32(8));
        if (r.type == emf::kSetPolyFillMode)
            modes.push_back(r.U32(8));
        if (r.type == emf::kPolyPolygon) {
            ++polygons;
            EXPECT_EQ(r.U32(24), 1u);   // one polygon
            EXPECT_EQ(r.U32(28), 3u);   // of three points
            EXPECT_EQ(r.I32(36 + 8), 10);   // the second point's x
        }
    }
    EXPECT_EQ(polygons, 4);
    EXPECT_EQ(brushes, (std::vector<std::uint32_t>{kRed, kBlue}));
    EXPECT_EQ(modes, (std::vector<std::uint32_t>{2}));
    EXPECT_NE(std::find(selected.begin(), selected.end(), emf::kStockNullBrush), selected.end());
    // Both brushes deleted: the red one when replaced, the blue one when the null brush came.
    for (std::uint32_t slot : brushSlots)
        EXPECT_NE(std::find(deleted.begin(), deleted.end(), slot), deleted.end()) << slot;
}

} // namespace
} // namespace zm::gdi
