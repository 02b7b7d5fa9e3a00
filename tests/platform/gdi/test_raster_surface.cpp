/*
 * Draws small shapes, text and bitmaps on in-memory raster surfaces and checks the result by
 * reading pixels back or counting ink in a rectangle. Most tests start from a fresh white surface,
 * so whatever differs from white comes from the test's own calls. Drawing takes its pen, font,
 * clip region, background mode and current position from state held in the surface, so these are
 * set before the call that uses them. The later tests turn to bitmap layout, saved state, refused
 * sizes and extreme coordinates.
 */
#include "platform/gdi/raster_surface.h"

#include <climits>

#include <gtest/gtest.h>

#include "gdi_test_support.h"

namespace zm::gdi {
namespace {

using testing::CountInk;
using testing::IsInk;
using testing::WhiteRaster;

// Most callers pass a negative height, which in a GDI font description asks for the character
// height; a positive one asks for the cell height.
LogFont Gothic(int height)
{
    LogFont lf;
    lf.height = height;
    lf.faceName = u"ＭＳ Ｐゴシック";
    lf.charSet = kShiftJisCharset;
    return lf;
}

TEST(RasterFrame, EllipseOnTheInsetRectangleStaysInsideTheSeal)
{
    // 113 x 113 seal, fw = 2: frame rectangle inset by (2 + 1) / 2 = 1.
    auto s = WhiteRaster(113, 113);
    s->SelectPen(Pen{PenStyle::Solid, 2, 0});
    // Rectangles exclude their right and bottom edges, so this one ends at column and row 111, and
    // the far side of the ring is looked for there.
    const Rect f{1, 1, 112, 112};
    // Equal start and end points give the whole ellipse, not an empty arc.
    s->Arc(f, Point{f.left, f.top}, Point{f.left, f.top});
    EXPECT_TRUE(IsInk(s->GetPixel(1, 56)));
    EXPECT_TRUE(IsInk(s->GetPixel(111, 56)));
    EXPECT_TRUE(IsInk(s->GetPixel(56, 1)));
    EXPECT_TRUE(IsInk(s->GetPixel(56, 111)));
    EXPECT_FALSE(IsInk(s->GetPixel(56, 56)));
    EXPECT_FALSE(IsInk(s->GetPixel(5, 5)));
    EXPECT_FALSE(IsInk(s->GetPixel(4, 56)));
    // The ring is closed: every row between top and bottom has ink on both sides.
    for (int y = 3; y < 110; ++y) {
        // Column 56, the middle, belongs to neither half, so ink there cannot stand in for a
        // missing side.
        EXPECT_GT(CountInk(*s, Rect{0, y, 56, y + 1}), 0) << y;
        EXPECT_GT(CountInk(*s, Rect{57, y, 113, y + 1}), 0) << y;
    }
}

// The rounded frame of a 100 x 100 seal at rate 20 (r = 20, fw = 2, F inset by 1) drawn as
// four quarter arcs and four sides: its ink follows the border of the clip region built with
// the same corners, and the corners are cut.
TEST(RasterFrame, RoundedOutlineFollowsItsRegion)
{
    auto s = WhiteRaster(100, 100);
    s->SelectPen(Pen{PenStyle::Solid, 2, 0});
    const int L = 1, T = 1, Rt = 99, B = 99, r = 20;
    // The arc runs counter-clockwise around (21, 21) from straight above to (1, 22), one pixel
    // past the quarter turn, so that it meets the side starting at (1, 21) without a gap. The
    // other three corners follow the same pattern.
    s->Arc(Rect{L, T, L + 2 * r, T + 2 * r}, Point{L + r, T}, Point{L, T + r + 1});
    s->Arc(Rect{Rt - 2 * r, T, Rt, T + 2 * r}, Point{Rt, T + r}, Point{Rt - r - 1, T});
    s->Arc(Rect{Rt - 2 * r, B - 2 * r, Rt, B}, Point{Rt - r, B}, Point{Rt, B - r - 1});
    s->Arc(Rect{L, B - 2 * r, L + 2 * r, B}, Point{L, B - r}, Point{L + r + 1, B});
    auto line = [&](Point a, Point b) {
        s->MoveTo(a);
        s->LineTo(b);
    };
    line(Point{L + r, T}, Point{Rt - r, T});
    // The bottom and right sides are drawn at 98 because 99 is already outside the rectangle. The
    // two-pixel pen also covers 97, which is where the checks below look.
    line(Point{L + r, B - 1}, Point{Rt - r, B - 1});
    line(Point{L, T + r}, Point{L, B - r});
    line(Point{Rt - 1, T + r}, Point{Rt - 1, B - r});

    // The corner arguments are the full width and height of the corner ellipse, hence 2 * r = 40
    // for a radius of 20.
    Region frame = Region::RoundRect(Rect{L, T, Rt, B}, 2 * r, 2 * r);
    // True if a pixel within three steps in x and y lies outside the region. Halfway down the left
    // side, column 3 qualifies because column 0 is outside, but column 4 does not. The pixel
    // itself is part of the search, so one outside the region counts as near.
    auto nearBorder = [&](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (!frame.Contains(x + dx, y + dy))
                    return true;
        return false;
    };
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (IsInk(s->GetPixel(x, y))) {
                ++ink;
                ASSERT_TRUE(nearBorder(x, y)) << "ink away from the frame border at " << x << "," << y;
            }
    // Each side runs from 21 to 79, which is 58 pixels, so four sides give 232 even at a width of
    // one. The limit of 200 fails if a side is missing or the surface is blank.
    EXPECT_GT(ink, 4 * 50);
    EXPECT_TRUE(IsInk(s->GetPixel(50, 1)));
    EXPECT_TRUE(IsInk(s->GetPixel(1, 50)));
    EXPECT_TRUE(IsInk(s->GetPixel(97, 50)));
    EXPECT_TRUE(IsInk(s->GetPixel(50, 97)));
    // The arc's middle lies at 21 - 20 × 0.707, about 6.9, in both directions.
    EXPECT_TRUE(IsInk(s->GetPixel(7, 7)));   // on the corner arc
    EXPECT_FALSE(IsInk(s->GetPixel(1, 1)));  // the corner itself is cut
    EXPECT_FALSE(IsInk(s->GetPixel(50, 50)));
}

// Type 7 on a 113-pixel seal: bands 0-42, 42-71, 71-113; the divider lines sit on the band
// bottoms and stay inside the round frame.
TEST(RasterFrame, DividerLinesSitOnTheBandBottoms)
{
    auto s = WhiteRaster(113, 113);
    s->SelectPen(Pen{PenStyle::Solid, 2, 0});
    Region frame = Region::Ellipse(Rect{1, 1, 112, 112});
    s->SelectClipRegion(&frame);
    // Integer division: 3 * 113 / 8 = 339 / 8 = 42, and 113 - 42 = 71, the two rows read back
    // below.
    const int H = 113, q = 3 * H / 8;
    for (int y : {q, H - q}) {
        s->MoveTo(Point{0, y});
        s->LineTo(Point{113, y});
    }
    EXPECT_EQ(q, 42);
    for (int y : {42, 71}) {
        EXPECT_TRUE(IsInk(s->GetPixel(56, y))) << y;
        // Three rows away is beyond the reach of a two-pixel pen, so ink here would mean a line
        // that is too thick or misplaced.
        EXPECT_FALSE(IsInk(s->GetPixel(56, y - 3))) << y;
        EXPECT_FALSE(IsInk(s->GetPixel(56, y + 3))) << y;
        EXPECT_FALSE(IsInk(s->GetPixel(0, y))) << y;   // clipped by the frame
    }
}

// The centre is (30, 30), with the start straight above it and the end just below its left. Going
// clockwise between the same points would ink the other three quadrants, and both zero counts
// would fail. No pen is selected, so the surface's initial one draws.
TEST(RasterArc, QuarterArcIsDrawnCounterClockwiseFromStartToEnd)
{
    auto s = WhiteRaster(100, 100);
    // Left-top quarter of a rounded frame: from (L + r, T) to (L, T + r + 1), r = 20.
    s->Arc(Rect{10, 10, 50, 50}, Point{30, 10}, Point{10, 31});
    EXPECT_GT(CountInk(*s, Rect{10, 10, 30, 30}), 20);        // the left-top quadrant
    EXPECT_EQ(CountInk(*s, Rect{31, 10, 50, 50}), 0);         // nothing on the right half
    EXPECT_EQ(CountInk(*s, Rect{10, 32, 50, 50}), 0);         // nothing below
}

// A line from 10 to 20 inks pixels 10 to 19. Leaving out the end point lets a following LineTo
// start there without drawing the shared pixel twice.
TEST(RasterLine, EndPointIsExcluded)
{
    auto s = WhiteRaster(40, 20);
    s->MoveTo(Point{10, 5});
    s->LineTo(Point{20, 5});
    EXPECT_TRUE(IsInk(s->GetPixel(10, 5)));
    EXPECT_TRUE(IsInk(s->GetPixel(19, 5)));
    EXPECT_FALSE(IsInk(s->GetPixel(20, 5)));
    EXPECT_FALSE(IsInk(s->GetPixel(9, 5)));
    EXPECT_FALSE(IsInk(s->GetPixel(15, 4)));
    EXPECT_FALSE(IsInk(s->GetPixel(15, 6)));
    s->MoveTo(Point{30, 2});
    s->LineTo(Point{30, 12});
    EXPECT_TRUE(IsInk(s->GetPixel(30, 11)));
    EXPECT_FALSE(IsInk(s->GetPixel(30, 12)));
}

TEST(RasterClip, DividerLineIsClippedByTheFrameRegion)
{
    auto s = WhiteRaster(113, 113);
    Region frame = Region::Ellipse(Rect{1, 1, 112, 112});
    s->SelectClipRegion(&frame);
    EXPECT_EQ(s->GetClipBox(), (Rect{1, 1, 112, 112}));
    // A two-pixel line crosses two rows where the ellipse has different widths, so clipping has to
    // be worked out for each row.
    s->SelectPen(Pen{PenStyle::Solid, 2, 0});
    s->MoveTo(Point{0, 10});
    s->LineTo(Point{113, 10});
    for (int y = 0; y < 113; ++y)
        for (int x = 0; x < 113; ++x)
            if (IsInk(s->GetPixel(x, y))) {
                ASSERT_TRUE(frame.Contains(x, y)) << x << "," << y;
            }
    EXPECT_TRUE(IsInk(s->GetPixel(56, 10)));
    // A null region removes the clip, and the clip box becomes the whole surface again.
    s->SelectClipRegion(nullptr);
    EXPECT_EQ(s->GetClipBox(), (Rect{0, 0, 113, 113}));
}

TEST(RasterClip, TextIsClippedToAnEllipse)
{
    auto s = WhiteRaster(60, 60);
    Region ellipse = Region::Ellipse(Rect{0, 0, 60, 60});
    s->SelectClipRegion(&ellipse);
    s->SetBackgroundMode(BackgroundMode::Transparent);
    s->SelectFont(CreateFontIndirect(Gothic(-40)));
    // Lines start at -10, 10, 30 and 50 and are wider than the surface, so the blocks overlap and
    // run past its edges. With kNoClip the rectangle cuts nothing, which leaves the ellipse as the
    // limit being tested.
    for (int y = -10; y < 70; y += 20) {
        Rect line{-10, y, 80, y + 30};
        s->DrawText(u"■■■", line, text_format::kSingleLine | text_format::kNoClip);
    }
    int inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (IsInk(s->GetPixel(x, y))) {
                ASSERT_TRUE(ellipse.Contains(x, y)) << x << "," << y;
                ++inside;
            }
    // The loop above would also pass on a blank surface. The ellipse covers about 2,800 pixels, so
    // over 1,000 shows that text was really drawn.
    EXPECT_GT(inside, 1000);
}

TEST(RasterText, ClipsToTheRectangleUnlessNoClip)
{
    for (bool noClip : {false, true}) {
        auto s = WhiteRaster(100, 40);
        s->SetBackgroundMode(BackgroundMode::Transparent);
        s->SelectFont(CreateFontIndirect(Gothic(-24)));
        // Only 20 pixels wide, while four full-width letters at height 24 need far more, so the
        // text has to overflow.
        Rect r{10, 5, 30, 35};
        s->DrawText(u"ＷＷＷＷ", r, text_format::kSingleLine | text_format::kVCenter |
                                     (noClip ? text_format::kNoClip : 0u));
        EXPECT_GT(CountInk(*s, Rect{10, 5, 30, 35}), 0);
        // Works both ways: ink to the right is required with kNoClip and forbidden without it.
        EXPECT_EQ(CountInk(*s, Rect{31, 0, 100, 40}) > 0, noClip);
    }
}

TEST(RasterText, CalcRectMeasuresWithoutDrawing)
{
    auto s = WhiteRaster(100, 40);
    s->SelectFont(CreateFontIndirect(Gothic(-20)));
    // Starts out empty; kCalcRect moves the right and bottom edges to fit the text and leaves the
    // left edge alone.
    Rect r{5, 7, 5, 7};
    const int h = s->DrawText(u"印鑑", r, text_format::kSingleLine | text_format::kCalcRect);
    EXPECT_EQ(h, s->GetTextMetrics().height);
    EXPECT_EQ(r.bottom - r.top, h);
    EXPECT_EQ(r.right - r.left, s->GetTextExtent(u"印鑑").cx);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(CountInk(*s, Rect{0, 0, 100, 40}), 0);
}

TEST(RasterText, VerticalCentreSplitsTheSpareHeight)
{
    auto s = WhiteRaster(40, 100);
    s->SetBackgroundMode(BackgroundMode::Transparent);
    s->SelectFont(CreateFontIndirect(Gothic(-20)));
    const int lh = s->GetTextMetrics().height;
    Rect r{0, 0, 40, 100};
    const int ret = s->DrawText(u"■", r, text_format::kSingleLine | text_format::kVCenter);
    // The return value runs from the top of the rectangle to the bottom of the text, so it
    // includes the space above. With a line height of 21, that is 79 / 2 = 39 rows above and a
    // result of 60; the odd row goes below.
    EXPECT_EQ(ret, (100 - lh) / 2 + lh);
    EXPECT_EQ(CountInk(*s, Rect{0, 0, 40, (100 - lh) / 2}), 0);
    EXPECT_EQ(CountInk(*s, Rect{0, (100 - lh) / 2 + lh, 40, 100}), 0);
}

TEST(RasterText, MultiLineBreaksAtLineFeedsWithoutWrapping)
{
    auto s = WhiteRaster(200, 100);
    s->SelectFont(CreateFontIndirect(Gothic(-12)));
    const int lh = s->GetTextMetrics().height;
    // All three endings must give two lines. Counting the carriage return and line feed of a pair
    // separately would give three.
    for (std::u16string_view text : {u"透かし\nWatermark", u"透かし\r\nWatermark", u"透かし\rWatermark"}) {
        // Declared inside the loop because kCalcRect overwrites it; the measured size must not
        // carry over to the next text.
        Rect r{0, 0, 10, 10};
        EXPECT_EQ(s->DrawText(text, r, text_format::kCalcRect), 2 * lh);
        EXPECT_EQ(r.right, s->GetTextExtent(u"Watermark").cx);   // wider than 10: no wrap
    }
    Rect one{0, 0, 10, 10};
    // kSingleLine stops the line feed from breaking the line, so the height is that of one line.
    EXPECT_EQ(s->DrawText(u"a\nb", one, text_format::kCalcRect | text_format::kSingleLine), lh);
}

TEST(RasterText, OpaqueBackgroundFillsTheCell)
{
    auto s = WhiteRaster(100, 40);
    s->SetBackgroundColor(Rgb(0, 0, 255));
    s->SelectFont(CreateFontIndirect(Gothic(-20)));
    Rect r{0, 0, 100, 40};
    s->DrawText(u"a", r, text_format::kSingleLine);
    // No background mode has been set yet, so this also shows that a new surface starts out
    // opaque.
    EXPECT_EQ(s->GetPixel(0, 1), Rgb(0, 0, 255));
    s->SetBackgroundMode(BackgroundMode::Transparent);
    Rect r2{50, 0, 100, 40};
    s->DrawText(u"a", r2, text_format::kSingleLine);
    EXPECT_EQ(s->GetPixel(50, 1), Rgb(255, 255, 255));
}

// The printer path of a seal: an AND pass with a black-on-white mask, then an OR pass with
// ink on black, leaves the target unchanged where the seal has no ink.
TEST(RasterBlit, AndThenOrPutsInkOnlyWhereTheSealHasIt)
{
    auto target = CreateRasterSurface(20, 20, DeviceTechnology::RasterPrinter);
    target->FillRect(Rect{0, 0, 20, 20}, Rgb(10, 200, 30));
    auto mask = CreateRasterSurface(10, 10);
    mask->FillRect(Rect{0, 0, 10, 10}, 0x00FFFFFF);
    mask->FillRect(Rect{2, 2, 4, 4}, 0);
    // A new surface starts out black, which the OR pass needs: black adds no bits, so pixels
    // without ink keep the target's colour.
    auto ink = CreateRasterSurface(10, 10);
    ink->FillRect(Rect{2, 2, 4, 4}, Rgb(255, 32, 0));
    // White in the mask keeps the target and black clears it to 0, making room for the ink. With
    // the passes swapped, the ink would first mix with the target and then be wiped to black.
    target->Blit(Rect{5, 5, 15, 15}, mask->ToBitmap(), Point{0, 0}, RasterOp::And);
    target->Blit(Rect{5, 5, 15, 15}, ink->ToBitmap(), Point{0, 0}, RasterOp::Or);
    EXPECT_EQ(target->GetPixel(7, 7), Rgb(255, 32, 0));
    EXPECT_EQ(target->GetPixel(8, 8), Rgb(255, 32, 0));
    EXPECT_EQ(target->GetPixel(9, 9), Rgb(10, 200, 30));
    EXPECT_EQ(target->GetPixel(5, 5), Rgb(10, 200, 30));
    EXPECT_EQ(target->GetPixel(0, 0), Rgb(10, 200, 30));
    // A blit is clipped like everything else.
    Region clip = Region::FromRect(Rect{0, 0, 6, 20});
    target->SelectClipRegion(&clip);
    // The clip ends before column 6. Pixel (5, 5) takes the source's black, while (7, 7) keeps its
    // earlier ink although the source is black there too.
    target->Blit(Rect{0, 0, 20, 20}, ink->ToBitmap(), Point{0, 0}, RasterOp::Copy);
    EXPECT_EQ(target->GetPixel(3, 3), Rgb(255, 32, 0));
    EXPECT_EQ(target->GetPixel(5, 5), 0u);
    EXPECT_EQ(target->GetPixel(7, 7), Rgb(255, 32, 0));
}

TEST(RasterBitmap, RowsAreBottomUpBlueGreenRed)
{
    auto s = CreateRasterSurface(3, 2);
    s->FillRect(Rect{0, 0, 1, 1}, Rgb(0x11, 0x22, 0x33));   // top-left
    Bitmap bm = s->ToBitmap();
    // Three pixels of three bytes make 9, padded to a multiple of four: 12 bytes per row and 24
    // for two rows, so the top row starts at byte 12.
    ASSERT_EQ(bm.Stride(), 12u);
    ASSERT_EQ(bm.Bits().size(), 24u);
    // The top row is stored last.
    EXPECT_EQ(bm.Bits()[12], 0x33);
    EXPECT_EQ(bm.Bits()[13], 0x22);
    EXPECT_EQ(bm.Bits()[14], 0x11);
    EXPECT_EQ(bm.Bits()[0], 0);
    EXPECT_EQ(bm.GetPixel(0, 0), Rgb(0x11, 0x22, 0x33));
}

TEST(RasterPicture, StretchedBitmapKeepsItsQuadrants)
{
    auto src = Bitmap::Create(2, 2);
    src->SetPixel(0, 0, Rgb(255, 0, 0));
    src->SetPixel(1, 0, Rgb(0, 255, 0));
    src->SetPixel(0, 1, Rgb(0, 0, 255));
    src->SetPixel(1, 1, Rgb(255, 255, 255));
    auto s = WhiteRaster(40, 40);
    s->StretchBitmap(Rect{10, 10, 30, 30}, *src);
    // Each source pixel grows to a 10 × 10 block. The samples sit near the outer corners, away
    // from the seams at 20; the fourth block is white like the background, so reading it would
    // prove nothing.
    EXPECT_EQ(s->GetPixel(12, 12), Rgb(255, 0, 0));
    EXPECT_EQ(s->GetPixel(27, 12), Rgb(0, 255, 0));
    EXPECT_EQ(s->GetPixel(12, 27), Rgb(0, 0, 255));
    EXPECT_EQ(s->GetPixel(9, 9), Rgb(255, 255, 255));
    EXPECT_EQ(s->GetPixel(30, 20), Rgb(255, 255, 255));
}

TEST(RasterState, SaveAndRestoreBringBackTheSelections)
{
    auto s = WhiteRaster(10, 10);
    const FontHandle before = s->CurrentFont();
    s->Save();
    s->SelectPen(Pen{PenStyle::Solid, 3, Rgb(1, 2, 3)});
    s->SelectFont(CreateFontIndirect(Gothic(-30)));
    s->SetTextColor(Rgb(9, 9, 9));
    Region r = Region::FromRect(Rect{1, 1, 3, 3});
    s->SelectClipRegion(&r);
    s->Restore();
    // The setters return the previous value, so these calls read the restored state while
    // replacing it.
    EXPECT_EQ(s->SelectPen(Pen{}), Pen{});
    EXPECT_EQ(s->CurrentFont(), before);
    EXPECT_EQ(s->SetTextColor(0), 0u);
    EXPECT_EQ(s->GetClipBox(), (Rect{0, 0, 10, 10}));
    s->Restore();   // unmatched: nothing happens
    EXPECT_EQ(s->SetTextColor(0), 0u);
}

struct SizeCase {
    int w;
    int h;
};

class BadRasterSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BadRasterSize, IsRefused)
{
    EXPECT_EQ(CreateRasterSurface(GetParam().w, GetParam().h), nullptr);
    EXPECT_FALSE(Bitmap::Create(GetParam().w, GetParam().h).has_value());
}

// Besides zero and negative sides, these are sizes whose byte count overflows: at three bytes per
// pixel, 32767 × 32767 needs about 3.2 billion, more than a signed 32-bit integer holds.
INSTANTIATE_TEST_SUITE_P(Sizes, BadRasterSize,
                         ::testing::Values(SizeCase{0, 10}, SizeCase{10, 0}, SizeCase{-1, 10}, SizeCase{INT_MIN, 5},
                                           SizeCase{INT_MAX, 1}, SizeCase{40000, 40000}, SizeCase{32767, 32767}));

// Passes if every call returns; no pixel is checked. The width INT_MAX - INT_MIN and the negated
// height -INT_MIN do not fit in an int, so such values need wider arithmetic or clamping before
// use.
TEST(RasterBadInput, HugeCoordinatesDrawWithoutFault)
{
    auto s = WhiteRaster(20, 20);
    s->SelectPen(Pen{PenStyle::Solid, INT_MAX, 0});
    s->Arc(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Point{INT_MIN, 0}, Point{INT_MAX, 0});
    s->MoveTo(Point{INT_MIN, INT_MIN});
    s->LineTo(Point{INT_MAX, INT_MAX});
    s->FillRect(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0);
    s->SelectFont(CreateFontIndirect(Gothic(INT_MIN)));
    Rect r{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    s->DrawText(u"印", r, text_format::kSingleLine | text_format::kVCenter);
    // Starts one below INT_MAX, so adding the height of two lines to the top would overflow.
    Rect c{INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX};
    s->DrawText(u"印\n印", c, text_format::kCalcRect);
    // The bottom lies far above the top, so the height is negative as well as huge.
    s->StretchBitmap(Rect{0, 0, INT_MAX, INT_MIN}, *Bitmap::Create(2, 2));
    s->Blit(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, *Bitmap::Create(2, 2), Point{INT_MAX, INT_MIN}, RasterOp::Or);
    SUCCEED();
}

} // namespace
} // namespace zm::gdi
