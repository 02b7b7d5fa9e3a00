/*
 * Checks the rectangle lists that Region builds from plain rectangles, rounded rectangles,
 * ellipses, intersections and loose lists. Contains is compared with points worked out by hand or
 * with the ellipse equation, while ExpectBanded checks the form of the list itself. The last tests
 * turn to limits: coordinates near the ends of int, and shapes or lists so large that the result
 * has to be empty.
 */
#include "platform/gdi/region.h"

#include <climits>

#include <gtest/gtest.h>

namespace zm::gdi {
namespace {

// Banded form: rectangles sorted by band then left, bands not overlapping, spans in a band
// not touching, so a metafile reader gets a valid RGNDATA list.
void ExpectBanded(const Region& rgn)
{
    const auto& rects = rgn.Rects();
    // Comparing neighbours is enough, since no rectangle is empty and the order carries along the
    // list. An empty region has nothing to compare and passes.
    for (size_t i = 0; i < rects.size(); ++i) {
        ASSERT_FALSE(rects[i].IsEmpty());
        if (i == 0)
            continue;
        const Rect& a = rects[i - 1];
        const Rect& b = rects[i];
        if (a.top == b.top) {
            EXPECT_EQ(a.bottom, b.bottom);
            // Strictly less: two spans with a.right equal to b.left would touch and belong in one
            // rectangle.
            EXPECT_LT(a.right, b.left);
        } else {
            EXPECT_LE(a.bottom, b.top);
        }
    }
}

// A pixel and the answer expected from Contains, used by both point suites below.
struct PointCase {
    int x;
    int y;
    bool inside;
};

class RectRegion : public ::testing::TestWithParam<PointCase> {};

TEST_P(RectRegion, RightAndBottomAreExclusive)
{
    Region rgn = Region::FromRect(Rect{10, 20, 30, 40});
    EXPECT_EQ(rgn.Contains(GetParam().x, GetParam().y), GetParam().inside);
}

// (10, 20) and (29, 39) are the first and last pixels inside. The other points each lie one step
// past one edge: right, bottom, left and top.
INSTANTIATE_TEST_SUITE_P(Edges, RectRegion,
                         ::testing::Values(PointCase{10, 20, true}, PointCase{29, 39, true}, PointCase{30, 20, false},
                                           PointCase{10, 40, false}, PointCase{9, 25, false}, PointCase{15, 19, false}));

// A rounded-rectangle frame with rate 20 on a 100 x 100 seal: radius 20, corner ellipses
// 40 x 40.
class RoundRectRate20 : public ::testing::TestWithParam<PointCase> {};

TEST_P(RoundRectRate20, CornersAreCutByRadius20)
{
    Region rgn = Region::RoundRect(Rect{0, 0, 100, 100}, 40, 40);
    EXPECT_EQ(rgn.Contains(GetParam().x, GetParam().y), GetParam().inside) << GetParam().x << "," << GetParam().y;
}

// Worked from pixel centres against radius 20: (5, 5) is 14.5 from the corner's centre on each
// axis, and 2 x 14.5² = 420.5 exceeds 400, so it is out; (6, 6) gives 364.5 and is in. On the top
// row x = 15 gives 400.5, out, and x = 16 gives 392.5, in.
INSTANTIATE_TEST_SUITE_P(
    Corners, RoundRectRate20,
    ::testing::Values(PointCase{0, 0, false}, PointCase{5, 5, false}, PointCase{6, 6, true}, PointCase{94, 94, false},
                      PointCase{93, 93, true}, PointCase{94, 5, false}, PointCase{5, 94, false},
                      PointCase{15, 0, false}, PointCase{16, 0, true}, PointCase{83, 0, true}, PointCase{84, 0, false},
                      PointCase{0, 20, true}, PointCase{99, 50, true}, PointCase{50, 99, true}));

TEST(RoundRectRegion, IsSymmetricAndBanded)
{
    Region rgn = Region::RoundRect(Rect{0, 0, 100, 100}, 40, 40);
    ExpectBanded(rgn);
    EXPECT_EQ(rgn.ClipBox(), (Rect{0, 0, 100, 100}));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Pixel x mirrors to 99 - x because the last column is 99. The swap of x and y below
            // holds only because both the box and the corner ellipses are square.
            ASSERT_EQ(rgn.Contains(x, y), rgn.Contains(99 - x, y)) << x << "," << y;
            ASSERT_EQ(rgn.Contains(x, y), rgn.Contains(x, 99 - y)) << x << "," << y;
            ASSERT_EQ(rgn.Contains(x, y), rgn.Contains(y, x)) << x << "," << y;
        }
    // Rows 20 to 79 are the straight sides: full width.
    EXPECT_TRUE(rgn.Contains(0, 20) && rgn.Contains(0, 79));
    // Row 10 still lies in the corner: 19.5² + 9.5² = 470.5, beyond 400.
    EXPECT_FALSE(rgn.Contains(0, 10));
}

TEST(RoundRectRegion, RateZeroIsThePlainRectangle)
{
    EXPECT_EQ(Region::RoundRect(Rect{3, 4, 50, 60}, 0, 0), Region::FromRect(Rect{3, 4, 50, 60}));
}

TEST(EllipseRegion, MembershipIsThePixelCentreTest)
{
    const Rect box{1, 1, 112, 112};   // a 113-pixel seal's frame with fw = 2
    Region rgn = Region::Ellipse(box);
    ExpectBanded(rgn);
    EXPECT_EQ(rgn.ClipBox(), box);
    // Centre and half-axis follow from the box: (1 + 112) / 2 = 56.5 and (112 - 1) / 2 = 55.5.
    const double cx = 56.5, cy = 56.5, a = 55.5;
    for (int y = 0; y < 113; ++y)
        for (int x = 0; x < 113; ++x) {
            const double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / a;
            const double d = dx * dx + dy * dy;
            // Values of d from 0.999 to 1.001 are left unchecked, so rounding right at the edge
            // cannot fail the test.
            if (d < 0.999) {
                ASSERT_TRUE(rgn.Contains(x, y)) << x << "," << y;
            }
            if (d > 1.001) {
                ASSERT_FALSE(rgn.Contains(x, y)) << x << "," << y;
            }
        }
    // Equal arguments give equal rectangle lists.
    EXPECT_EQ(rgn, Region::Ellipse(box));
}

TEST(RegionIntersect, BandOfAnEllipseFollowsBoth)
{
    Region frame = Region::Ellipse(Rect{1, 1, 112, 112});
    // The rectangle is wider than the ellipse and starts above it, so the top edge comes from the
    // ellipse (1) and the bottom from the rectangle (42).
    Region band = Region::FromRect(Rect{0, 0, 113, 42}).Intersect(frame);   // type 7 upper band
    ExpectBanded(band);
    EXPECT_EQ(band.ClipBox().top, 1);
    EXPECT_EQ(band.ClipBox().bottom, 42);
    for (int y = 0; y < 113; y += 3)
        for (int x = 0; x < 113; x += 3)
            ASSERT_EQ(band.Contains(x, y), y < 42 && frame.Contains(x, y));
    // The two squares share only the line x = 10, which the left one excludes, so they have no
    // pixel in common.
    EXPECT_TRUE(Region::FromRect(Rect{0, 0, 10, 10}).Intersect(Region::FromRect(Rect{10, 0, 20, 10})).IsEmpty());
}

TEST(RegionFromRects, MergesOverlapsIntoBands)
{
    // The first two overlap, giving rows 0 to 4 with spans 0-10 and 30-40, rows 5 to 9 with 0-20,
    // and rows 10 to 14 with 5-20. Point (15, 2) is inside the clip box but falls between the two
    // spans of the top band.
    Region rgn = Region::FromRects({Rect{0, 0, 10, 10}, Rect{5, 5, 20, 15}, Rect{30, 0, 40, 5}});
    ExpectBanded(rgn);
    EXPECT_TRUE(rgn.Contains(19, 14));
    EXPECT_TRUE(rgn.Contains(7, 7));
    EXPECT_FALSE(rgn.Contains(15, 2));
    EXPECT_EQ(rgn.ClipBox(), (Rect{0, 0, 40, 15}));
    EXPECT_EQ(rgn.Offset(5, -5).ClipBox(), (Rect{5, -5, 45, 10}));
}

TEST(RegionFromRects, ABandedListComesBackUnchangedAndAHugeUnsortedOneIsRefused)
{
    Region ellipse = Region::Ellipse(Rect{0, 0, 3000, 3000});
    EXPECT_EQ(Region::FromRects(ellipse.Rects()), ellipse);
    std::vector<Rect> scattered;
    // The multipliers make the tops jump about, so the list is in no band order: i = 1 lands at
    // (2919, 4729) and i = 2 at (838, 4458). Positions repeat after 5000 steps, so each square
    // occurs twice.
    for (int i = 0; i < 10000; ++i)
        scattered.push_back(Rect{(i * 7919) % 5000, (i * 104729) % 5000, (i * 7919) % 5000 + 3, (i * 104729) % 5000 + 3});
    EXPECT_TRUE(Region::FromRects(scattered).IsEmpty());
}

struct BadRect {
    Rect r;
};

class BadRegionInput : public ::testing::TestWithParam<BadRect> {};

TEST_P(BadRegionInput, IsClampedOrRefusedWithoutOverflow)
{
    const Rect r = GetParam().r;
    Region e = Region::Ellipse(r);
    Region rr = Region::RoundRect(r, INT_MAX, INT_MIN);
    Region p = Region::FromRect(r);
    // No exact shape is asserted for these inputs, only that whatever comes back is banded. The
    // calls after this discard their results; they exercise arithmetic at the int limits.
    ExpectBanded(e);
    ExpectBanded(rr);
    ExpectBanded(p);
    (void)p.Offset(INT_MAX, INT_MIN).ClipBox();
    (void)e.Contains(INT_MIN, INT_MAX);
}

// The cases include an empty box, an inverted one, and one whose width, INT_MAX - INT_MIN, does
// not fit in an int.
INSTANTIATE_TEST_SUITE_P(Sizes, BadRegionInput,
                         ::testing::Values(BadRect{{0, 0, 0, 0}}, BadRect{{10, 10, 0, 0}},
                                           BadRect{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
                                           BadRect{{0, 0, 1000000000, 1000000000}}, BadRect{{0, 0, 1, 1}},
                                           BadRect{{-5, -5, 5, 5}}));

TEST(EllipseRegion, TooLargeIsEmptyRatherThanMillionsOfBands)
{
    // 1 << 20 is 1048576 rows. The 3 x 3 ellipse below shows that small ones are still built.
    EXPECT_TRUE(Region::Ellipse(Rect{0, 0, 1 << 20, 1 << 20}).IsEmpty());
    EXPECT_FALSE(Region::Ellipse(Rect{0, 0, 3, 3}).IsEmpty());
}

} // namespace
} // namespace zm::gdi
