// Drawing the seal: frame, bands, clip, dividers, pictures, text lines and font fitting, as
// the surface is asked to draw them.
#include "control_fixture.h"
#include "recording_surface.h"

#include "control/bmp_file_image.h"
#include "control/stamp_layout.h"

#include "platform/gdi/raster_surface.h"

#include <algorithm>

namespace {

using zm::gdi::Point;
using zm::gdi::Rect;
using zm::gdi::Region;

// Extents that come to exact pixel sizes at 96 dpi.
constexpr float k113px = 3000.0f;
// (96 * 2646 + 1270) / 2540 = 100 in whole numbers, and 3000 gives 113 the same way.
constexpr float k100px = 2646.0f;

// Builds a BMP in memory and loads it as a picture. Every byte starts as 0x40 and the headers are
// then written over the front, so row order and padding make no difference to the pixels.
// ImageSize is dereferenced unchecked: pass sizes it accepts.
ComPtr<IPictureDisp> SolidPicture(int width, int height)
{
    std::vector<std::uint8_t> bmp(impresk::BmpFileImage::kHeadersSize + *impresk::BmpFileImage::ImageSize(width, height), 0x40);
    impresk::BmpFileImage::WriteHeaders(bmp, width, height);
    ComPtr<IPicture> picture;
    // ASSERT cannot be used in a function that returns a value, so a failed load is reported and
    // the test goes on.
    EXPECT_TRUE(LoadPictureFromBytes(bmp, picture));
    return picture.As<IPictureDisp>();
}

// Sizes are given in HIMETRIC and drawings in pixels, so a test pairs k113px with Draw(113, 113).
// Each Draw records on a surface of its own, which keeps the calls of two drawings apart.
struct Drawing : ControlTest {
    void Size(float width, float height)
    {
        ctl->put_StampWidth(width);
        ctl->put_StampHeight(height);
    }
    RecordingSurface Draw(int w, int h)
    {
        RecordingSurface s(w, h);
        ctl->DrawStamp(s, Rect{0, 0, w, h}, 0x000000FF, false);
        return s;
    }
    // Picks out the horizontal lines across the full width, in drawing order. The 113 is fixed, so
    // this works for drawings of that width alone; frame edges start at x 1 and are left out.
    std::vector<int> DividerYs(const RecordingSurface& s)
    {
        std::vector<int> ys;
        for (const auto& l : s.lines)
            if (l.from.y == l.to.y && l.from.x == 0 && l.to.x == 113) ys.push_back(l.from.y);
        return ys;
    }
};

TEST_F(Drawing, RoundFrameOfType7)
{
    Size(k113px, k113px);
    // The default 50 HIMETRIC: (96 * 50 + 1270) / 2540 = 2. The inset of the frame below follows
    // from it.
    ASSERT_EQ(ctl->FrameWidthPixels(), 2);
    RecordingSurface s = Draw(113, 113);

    ASSERT_EQ(s.arcs.size(), 1u);
    EXPECT_EQ(s.arcs[0].box, (Rect{1, 1, 112, 112}));   // inset by (2 + 1) / 2
    EXPECT_EQ(s.arcs[0].start, (Point{1, 1}));
    // Equal start and end points mean the whole ellipse, by the GDI rule for arcs.
    EXPECT_EQ(s.arcs[0].end, (Point{1, 1}));
    EXPECT_EQ(s.arcs[0].penWidth, 2);

    // The three bands are 42, 29 and 42 pixels high. The dividers run from edge to edge, and the
    // clip cuts them to the ellipse.
    EXPECT_EQ(DividerYs(s), (std::vector<int>{42, 71}));
    for (const auto& l : s.lines) {
        ASSERT_TRUE(l.clip);
        EXPECT_EQ(*l.clip, Region::Ellipse(Rect{1, 1, 112, 112}));
    }
    // Every text lies in the frame's clip; afterwards the clip is the old clip box as a rectangle.
    EXPECT_FALSE(s.texts.empty());
    for (const auto& t : s.texts) ASSERT_TRUE(t.clip);
    EXPECT_EQ(s.GetClipBox(), (Rect{0, 0, 113, 113}));
    EXPECT_EQ(*s.State().clip, Region::FromRect(Rect{0, 0, 113, 113}));
    EXPECT_EQ(s.State().pen.width, 1);   // the pen is given back
}

TEST_F(Drawing, NoFrameDrawsNoLineAndClipsNothing)
{
    Size(k113px, k113px);
    ctl->put_FrameShape(imkFrameNull);
    ctl->put_StampType(imkTypeCaptionName);
    RecordingSurface s = Draw(113, 113);
    EXPECT_TRUE(s.arcs.empty());
    // The caption and name type would have a divider between its bands; without a frame it goes
    // too.
    EXPECT_TRUE(s.lines.empty());
    ASSERT_FALSE(s.texts.empty());
    for (const auto& t : s.texts) EXPECT_FALSE(t.clip);
    // With no region ever selected there is no clip to put back, unlike the framed drawing, which
    // leaves a rectangle behind.
    EXPECT_FALSE(s.State().clip);
}

TEST_F(Drawing, UnknownFrameShapeDrawsUnclippedDividers)
{
    Size(k113px, k113px);
    // A value outside the named shapes is not the same as imkFrameNull: outline and clip are
    // missing, but the dividers stay.
    ctl->put_FrameShape(ImpreskFrame(9));
    RecordingSurface s = Draw(113, 113);
    EXPECT_TRUE(s.arcs.empty());
    EXPECT_EQ(DividerYs(s), (std::vector<int>{42, 71}));
    for (const auto& l : s.lines) EXPECT_FALSE(l.clip);
}

TEST_F(Drawing, WatermarkLinesStartInsideTheExtentNotTheDrawingRectangle)
{
    Size(k113px, k113px);   // fw 2
    ctl->put_StampType(imkTypeNull);
    ctl->put_FrameShape(imkFrameNull);
    ctl->put_WatermarkTitle(u"T;U");
    ctl->put_WatermarkApplication(u"App");
    ctl->put_WatermarkText(u"X;Y");
    ctl->putref_WatermarkFont(NewFont(6).Get());
    RecordingSurface s(300, 300);
    // The rectangle differs from the extent in origin and size. Lines placed by it would start
    // near 52, 62 instead of 2, 2.
    ctl->DrawStamp(s, Rect{50, 60, 250, 260}, 0, true);
    ASSERT_EQ(s.texts.size(), 4u);
    // The line height is taken from the drawing itself, so the expected positions do not depend on
    // font metrics. It must be above 0, or lines drawn on top of each other would pass.
    const int line = s.texts[1].origin.y - s.texts[0].origin.y;
    ASSERT_GT(line, 0);
    // Semicolons break the title and the text into lines, and the application joins the last title
    // line after an @.
    const std::vector<std::pair<std::u16string, Point>> expected = {
        {u"T", Point{2, 2}}, {u"U@App", Point{2, 2 + line}}, {u"X", Point{2, 2 + 2 * line}}, {u"Y", Point{2, 2 + 3 * line}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.texts[i].text, expected[i].first);
        EXPECT_EQ(s.texts[i].origin, expected[i].second);
        ASSERT_TRUE(s.texts[i].clipRect);
        EXPECT_EQ(s.texts[i].clipRect->right, 113 - 4);   // Wpx - 2 fw
    }
}

TEST_F(Drawing, RoundedRectangleUsesOneRadiusForOutlineAndClip)
{
    Size(k100px, k100px);
    ctl->put_FrameShape(imkFrameRoundRect);
    // This type draws no text and no divider, so the four lines counted below are the outline's.
    ctl->put_StampType(imkTypeNull);
    RecordingSurface s = Draw(100, 100);
    const Rect f{1, 1, 99, 99};
    ASSERT_EQ(s.arcs.size(), 4u);
    // The corner ellipses are 40 pixels across, a radius of 20. The straight top edge therefore
    // runs from 1 + 20 = 21 to 99 - 20 = 79, and the opposite corner's box starts at 99 - 40 = 59.
    EXPECT_EQ(s.arcs[0].box, (Rect{1, 1, 41, 41}));
    EXPECT_EQ(s.arcs[0].start, (Point{21, 1}));
    EXPECT_EQ(s.arcs[0].end, (Point{1, 22}));
    EXPECT_EQ(s.arcs[2].box, (Rect{59, 59, 99, 99}));
    ASSERT_EQ(s.lines.size(), 4u);
    EXPECT_EQ(s.lines[0].from, (Point{21, 1}));
    EXPECT_EQ(s.lines[0].to, (Point{79, 1}));
    // The right edge of the frame is exclusive, so its line lies on the last column inside, 99 - 1
    // = 98.
    EXPECT_EQ(s.lines[3].from, (Point{98, 21}));
    ASSERT_TRUE(s.lines[0].clip.has_value() == false);   // the outline is drawn before the clip
    // The clip the texts would get: the same corners.
    ctl->put_StampType(imkTypeCaption);
    RecordingSurface t = Draw(100, 100);
    ASSERT_FALSE(t.texts.empty());
    EXPECT_EQ(*t.texts[0].clip, Region::RoundRect(f, 40, 40));
}

TEST_F(Drawing, RateZeroGivesAPlainRectangle)
{
    Size(k100px, k100px);
    ctl->put_FrameShape(imkFrameRoundRect);
    ctl->put_FrameCornerRoundRate(0);
    ctl->put_StampType(imkTypeCaption);
    RecordingSurface s = Draw(100, 100);
    EXPECT_TRUE(s.arcs.empty());
    ASSERT_GE(s.lines.size(), 4u);
    // With no corners to leave room for, the top edge runs the full width of the frame, and the
    // clip is the same rectangle.
    EXPECT_EQ(s.lines[0].from, (Point{1, 1}));
    EXPECT_EQ(s.lines[0].to, (Point{99, 1}));
    ASSERT_FALSE(s.texts.empty());
    EXPECT_EQ(*s.texts[0].clip, Region::FromRect(Rect{1, 1, 99, 99}));
}

// One background mode, with the rectangle the picture must be drawn into on a 113 pixel square
// seal.
struct PictureCase {
    ImpreskPictureMode mode;
    int size;   // square picture side in pixels
    Rect dest;
};

class BackgroundPictures : public Drawing, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(BackgroundPictures, FittedByMode)
{
    const PictureCase& c = GetParam();
    Size(k113px, k113px);
    ctl->put_StampType(imkTypeNull);
    ctl->put_BackgroundPictureMode(c.mode);
    ASSERT_EQ(ctl->putref_BackgroundPicture(SolidPicture(c.size, c.size).Get()), S_OK);
    RecordingSurface s = Draw(113, 113);
    ASSERT_EQ(s.pictures.size(), 1u);
    EXPECT_EQ(s.pictures[0].dest, c.dest);
}

// Ratios are in thousandths: 113 * 1000 / 226 = 500 and 113 * 1000 / 50 = 2260. ZoomIn may enlarge
// but not shrink, ZoomOut the reverse, and a picture left at its size is centred: (113 - 226) / 2
// is cut to -56, (113 - 50) / 2 to 31. Clip puts it at the top left, and an unknown mode does the
// same.
INSTANTIATE_TEST_SUITE_P(
    Modes, BackgroundPictures,
    ::testing::Values(PictureCase{imkPictureZoomIn, 226, Rect{-56, -56, 170, 170}},   // never scaled down
                      PictureCase{imkPictureZoomOut, 226, Rect{0, 0, 113, 113}},      // ratio 500
                      PictureCase{imkPictureZoom, 226, Rect{0, 0, 113, 113}},
                      PictureCase{imkPictureZoomIn, 50, Rect{0, 0, 113, 113}},        // ratio 2260
                      PictureCase{imkPictureZoomOut, 50, Rect{31, 31, 81, 81}},
                      PictureCase{imkPictureStretch, 50, Rect{0, 0, 113, 113}},
                      PictureCase{imkPictureClip, 50, Rect{0, 0, 50, 50}},
                      PictureCase{ImpreskPictureMode(17), 50, Rect{0, 0, 50, 50}}));

TEST_F(Drawing, PictureUnderOnePixelIsSkipped)
{
    Size(k113px, k113px);
    ctl->put_StampType(imkTypeNull);
    ComPtr<IPictureDisp> tiny = SolidPicture(1, 1);   // 27 HIMETRIC: under one pixel at 48 dpi
    for (ImpreskPictureMode mode : {imkPictureZoom, imkPictureZoomIn, imkPictureZoomOut, imkPictureClip}) {
        ctl->put_BackgroundPictureMode(mode);
        ctl->putref_BackgroundPicture(tiny.Get());
        // 27 * 48 / 2540 is about 0.5 and comes to no pixel, so there is no size to take a zoom
        // ratio from. At the default 96 dpi it is 1.02, one pixel, and the picture is drawn.
        RecordingSurface s(113, 113, zm::gdi::DeviceTechnology::Memory, 48);
        ctl->DrawStamp(s, Rect{0, 0, 113, 113}, 0, false);
        EXPECT_TRUE(s.pictures.empty());
        RecordingSurface fine(113, 113);
        ctl->DrawStamp(fine, Rect{0, 0, 113, 113}, 0, false);
        EXPECT_EQ(fine.pictures.size(), 1u);
    }
}

TEST_F(Drawing, CornerPicturesAreWholeAndUnclipped)
{
    Size(k113px, k113px);
    ComPtr<IPictureDisp> big = SolidPicture(150, 150);
    ctl->putref_RightBottomCornerPicture(big.Get());
    ctl->putref_LeftTopCornerPicture(SolidPicture(20, 10).Get());
    RecordingSurface s = Draw(113, 113);
    ASSERT_EQ(s.pictures.size(), 2u);
    // The left top picture is drawn first although it was set last. Neither is scaled: the big one
    // is put against the right bottom corner and sticks out by 113 - 150 = -37.
    EXPECT_EQ(s.pictures[0].dest, (Rect{0, 0, 20, 10}));
    EXPECT_EQ(s.pictures[1].dest, (Rect{-37, -37, 113, 113}));
    for (const auto& p : s.pictures) {
        ASSERT_TRUE(p.clip);
        EXPECT_EQ(*p.clip, Region::FromRect(Rect{0, 0, 113, 113}));   // the frame's clip is gone
    }
}

// ---- text lines ----

struct TextDrawing : Drawing {
    void SetUp() override
    {
        Size(k113px, k113px);
        ctl->put_FrameShape(imkFrameNull);   // no region: no fitting, exact sizes
        // The three slots rise from 8 to 10 to 14 points, so a run's em height tells which slot
        // drew it.
        ctl->putref_Font(NewFont(8).Get());
        ctl->putref_StampCaptionFont2(NewFont(10).Get());
        ctl->putref_StampCaptionFont3(NewFont(14).Get());
    }
    std::vector<std::u16string> Runs(const RecordingSurface& s)
    {
        std::vector<std::u16string> runs;
        for (const auto& t : s.texts) runs.push_back(t.text);
        return runs;
    }
};

TEST_F(TextDrawing, ColonsCutThreeSegmentsInThreeFonts)
{
    ctl->put_StampType(imkTypeCaption);
    ctl->put_StampCaption(u"A:B:C:D");
    RecordingSurface s = Draw(113, 113);
    // Two colons cut, and a third one stays in the text of the last segment.
    ASSERT_EQ(Runs(s), (std::vector<std::u16string>{u"A", u"B", u"C:D"}));
    EXPECT_LT(s.texts[0].em, s.texts[1].em);
    EXPECT_LT(s.texts[1].em, s.texts[2].em);
    EXPECT_LT(s.texts[0].origin.x, s.texts[1].origin.x);
    EXPECT_LT(s.texts[1].origin.x, s.texts[2].origin.x);
}

// The type decides how high the caption's band is: the whole seal, the upper half (113 / 2 = 56),
// or the first of three bands, down to 42.
struct CentreCase {
    ImpreskType type;
    int bandTop, bandBottom;
};

class CentredText : public TextDrawing, public ::testing::WithParamInterface<CentreCase> {};

// Each line is centred across the band, the block of lines centred down it.
TEST_P(CentredText, LinesAreCentredInTheirBand)
{
    const CentreCase& c = GetParam();
    ctl->put_StampType(c.type);
    ctl->put_StampCaption(u"W;WWWW");
    ComPtr<IFontDisp> slot1;
    ctl->get_Font(slot1.Put());
    // Measuring with the control's own font object keeps the expected positions free of fixed font
    // metrics.
    zm::gdi::FontHandle handle;
    ASSERT_EQ(FontOf(slot1)->get_hFont(&handle), S_OK);
    RecordingSurface measure(113, 113);
    measure.SelectFont(handle);
    Rect one{0, 0, 0, 0}, four{0, 0, 0, 0};
    // kCalcRect writes the size of the text into the rectangle instead of drawing, so right and
    // bottom are width and height.
    measure.DrawText(u"W", one, zm::gdi::text_format::kCalcRect | zm::gdi::text_format::kSingleLine);
    measure.DrawText(u"WWWW", four, zm::gdi::text_format::kCalcRect | zm::gdi::text_format::kSingleLine);
    const int h = one.bottom, w1 = one.right, w4 = four.right;

    RecordingSurface s = Draw(113, 113);
    ASSERT_GE(s.texts.size(), 2u);
    ASSERT_EQ(s.texts[0].text, u"W");
    ASSERT_EQ(s.texts[1].text, u"WWWW");
    // The halves are cut twice, so the short line can be a pixel off plain centring. With w4 = 40,
    // w1 = 11 and h = 12, left is 36 and the short line starts at 36 - 12 + 53 / 2 = 50, while
    // (113 - 11) / 2 is 51.
    const int left = (113 - w4) / 2;
    const int top = c.bandTop + ((c.bandBottom - c.bandTop) - 2 * h) / 2;
    // The block is widened by half its height on each side before the lines are placed.
    EXPECT_EQ(s.texts[0].origin, (Point{left - h + ((w4 + 2 * h) - w1) / 2, top}));
    // For the widest line the widening cancels out: left - h + 2 * h / 2 is left again.
    EXPECT_EQ(s.texts[1].origin, (Point{left, top + h}));
}

INSTANTIATE_TEST_SUITE_P(Bands, CentredText,
                         ::testing::Values(CentreCase{imkTypeCaption, 0, 113}, CentreCase{imkTypeCaptionDate, 0, 56},
                                           CentreCase{imkTypeCaptionDateName, 0, 42}));

TEST_F(TextDrawing, SemicolonsBreakCaptionsButNotDates)
{
    ctl->put_StampType(imkTypeCaption);
    ctl->put_StampCaption(u"X;Y");
    RecordingSurface caption = Draw(113, 113);
    ASSERT_EQ(Runs(caption), (std::vector<std::u16string>{u"X", u"Y"}));
    EXPECT_LT(caption.texts[0].origin.y, caption.texts[1].origin.y);

    ctl->put_StampType(imkTypeDate);
    // Holds both separators a caption is cut at, so a single run proves that a date is cut at
    // neither.
    ctl->put_StampDate(u"12:30;45");
    RecordingSurface date = Draw(113, 113);
    EXPECT_EQ(Runs(date), (std::vector<std::u16string>{u"12:30;45"}));
}

TEST_F(TextDrawing, EmptyLineTakesFourPixels)
{
    ctl->put_StampType(imkTypeCaption);
    ctl->put_StampCaption(u"A;B");
    RecordingSurface two = Draw(113, 113);
    ctl->put_StampCaption(u"A;;B");
    RecordingSurface three = Draw(113, 113);
    ASSERT_EQ(Runs(three), (std::vector<std::u16string>{u"A", u"B"}));
    // The extra line also makes the centred block higher and moves its top, so the gaps are
    // compared, not the positions.
    const int gapTwo = two.texts[1].origin.y - two.texts[0].origin.y;
    const int gapThree = three.texts[1].origin.y - three.texts[0].origin.y;
    EXPECT_EQ(gapThree - gapTwo, 4);
}

TEST_F(TextDrawing, FontSlotOfNothingDrawsInTheFontSelectedBefore)
{
    ctl->put_StampType(imkTypeCaption);
    ctl->put_StampCaption(u"Left:Middle:Right");
    // Takes away the 10 point font set up for the middle segment. The segment must still be
    // measured and take its room, as the order of the origins below shows.
    ctl->putref_StampCaptionFont2(nullptr);
    RecordingSurface s = Draw(113, 113);
    ASSERT_EQ(Runs(s), (std::vector<std::u16string>{u"Left", u"Middle", u"Right"}));
    EXPECT_EQ(s.texts[1].em, s.texts[0].em);   // still the first slot's font
    EXPECT_LT(s.texts[1].em, s.texts[2].em);
    EXPECT_LT(s.texts[0].origin.x, s.texts[1].origin.x);
    EXPECT_LT(s.texts[1].origin.x, s.texts[2].origin.x);
}

TEST_F(TextDrawing, FittingWithFontSlotsOfNothingLosesNoText)
{
    ctl->put_StampType(imkTypeCaptionDateName);
    // The round frame gives the texts a clip region to fit into, so the empty slots are also met
    // while sizes are being tried.
    ctl->put_FrameShape(imkFrameRound);   // with fitting
    ctl->put_StampCaption(u"Left:Middle:Right");
    ctl->put_StampDate(u"12/18/26");
    ctl->putref_StampCaptionFont2(nullptr);
    ctl->putref_StampDateFont(nullptr);
    ctl->putref_StampNameFont(nullptr);
    ctl->putref_StampNameFont2(nullptr);
    ctl->putref_StampNameFont3(nullptr);
    ctl->put_Font(nullptr);
    RecordingSurface s = Draw(113, 113);
    // The runs come in band order: caption, date, name. The name is the one the control already
    // has, as the test sets none.
    EXPECT_EQ(Runs(s), (std::vector<std::u16string>{u"Left", u"Middle", u"Right", u"12/18/26", u"Corvane"}));
}

TEST_F(TextDrawing, PutrefFontChangesFollowIntoTheNextDrawingAPutDoesNot)
{
    ctl->put_StampType(imkTypeDate);
    ComPtr<IFontDisp> shared = NewFont(9);
    ctl->putref_StampDateFont(shared.Get());
    const int before = Draw(113, 113).texts.at(0).em;
    // CY counts ten-thousandths, so this is 18 points. The slot holds the same font object, and
    // the next drawing sees the change.
    FontOf(shared)->put_Size(CY{180000});
    EXPECT_GT(Draw(113, 113).texts.at(0).em, before);

    ctl->put_StampType(imkTypeCaption);
    ctl->put_StampCaption(u"A");
    ComPtr<IFontDisp> copied = NewFont(9);
    // A put takes a copy, so resizing the caller's object afterwards leaves the seal as it was.
    ctl->put_Font(copied.Get());
    const int captionBefore = Draw(113, 113).texts.at(0).em;
    FontOf(copied)->put_Size(CY{180000});
    EXPECT_EQ(Draw(113, 113).texts.at(0).em, captionBefore);
}

TEST(FontFitting, SizesTriedForATwelvePointFont)
{
    std::vector<int> sizes;
    // Fitting goes down in steps of 5 percent, and the points are cut to whole numbers: 95 percent
    // of 12 is 11.4, so 11. A small font meets some sizes twice, and the last step, 0.6, comes to
    // 0.
    for (int p = 100; p > 0; p -= 5) sizes.push_back(ImpreskCtl::ScaledPointSize(12, p));
    EXPECT_EQ(sizes, (std::vector<int>{12, 11, 10, 10, 9, 9, 8, 7, 7, 6, 6, 5, 4, 4, 3, 3, 2, 1, 1, 0}));
}

TEST(FontFitting, PixelHeightsRoundAndNeverFallToTheDefaultSize)
{
    // Points * dpi / 72, rounded: 12 * 96 / 72 = 16.
    EXPECT_EQ(ImpreskCtl::ScaledPixelHeight(12, 96), 16);
    EXPECT_EQ(ImpreskCtl::ScaledPixelHeight(10, 96), 13);   // 13.33
    EXPECT_EQ(ImpreskCtl::ScaledPixelHeight(1, 96), 1);
    EXPECT_EQ(ImpreskCtl::ScaledPixelHeight(0, 96), 1);     // not the mapper's default
    // The product is about 10 to the 13th, far past 32 bits, so it must be formed in a wider type
    // before it is limited.
    EXPECT_EQ(ImpreskCtl::ScaledPixelHeight(1 << 30, 9600), zm::gdi::LogFont::kMaxPixelHeight);
}

// A stamp font with the face and weight it must give, and the whole points the conversion returns.
struct LogFontCase {
    FontDesc font;
    std::u16string face;
    int weight;
    std::int32_t points;
};

class StampFontToLogFont : public ::testing::TestWithParam<LogFontCase> {};

TEST_P(StampFontToLogFont, TakesBoldNotWeightAndWholePoints)
{
    const LogFontCase& c = GetParam();
    zm::gdi::LogFont lf;
    // Filled with a value other than 0, so the zeros checked below must have been written by the
    // conversion.
    lf.width = lf.escapement = lf.orientation = 9;
    ComPtr<IFontDisp> font = CreateStdFont(c.font).As<IFontDisp>();
    EXPECT_EQ(ImpreskCtl::StampFontToLogFont(font.Get(), lf), c.points);
    EXPECT_EQ(lf.faceName, c.face);
    EXPECT_EQ(lf.weight, c.weight);
    EXPECT_EQ(lf.italic, c.font.italic);
    EXPECT_EQ(lf.underline, c.font.underline);
    EXPECT_EQ(lf.strikeOut, c.font.strikethrough);
    EXPECT_EQ(lf.charSet, std::uint8_t(c.font.charset));
    EXPECT_EQ(lf.width, 0);
    EXPECT_EQ(lf.escapement, 0);
    EXPECT_EQ(lf.orientation, 0);
    // Joined with or, the four fields give 0 only if each of them is 0.
    EXPECT_EQ(lf.outPrecision | lf.clipPrecision | lf.quality | lf.pitchAndFamily, 0);
}

// Sizes are cut, not rounded: 105000 is 10.5 points and gives 10, 99999 gives 9. Weights come out
// as 400 or 700: 600 counts as bold, 300 as normal. A face name has room for 31 characters and a
// terminator, so 32 fall back to the default face.
INSTANTIATE_TEST_SUITE_P(
    Table, StampFontToLogFont,
    ::testing::Values(
        LogFontCase{FontDesc{u"Arial", CY{105000}, 400, 0, true, false, false}, u"Arial", 400, 10},
        LogFontCase{FontDesc{u"Arial", CY{99999}, 600, 128, false, true, true}, u"Arial", 700, 9},   // bold: 700
        LogFontCase{FontDesc{u"Arial", CY{120000}, 300, 128, false, false, false}, u"Arial", 400, 12},
        LogFontCase{FontDesc{u"", CY{9999}, 400, 1, false, false, false}, u"ＭＳ Ｐゴシック", 400, 0},
        LogFontCase{FontDesc{std::u16string(31, u'A'), CY{80000}, 400, 0, false, false, false},
                    std::u16string(31, u'A'), 400, 8},
        LogFontCase{FontDesc{std::u16string(32, u'A'), CY{80000}, 400, 0, false, false, false},
                    u"ＭＳ Ｐゴシック", 400, 8}));   // too long for a face name

TEST_F(Drawing, CaptionThatNeverFitsIsDrawnAtTheSmallestSize)
{
    Size(k113px, k113px);
    ctl->put_StampType(imkTypeCaption);
    // No step of the fitting makes 400 wide letters fit in the frame. The last size tried must
    // then be drawn, not nothing.
    ctl->put_StampCaption(std::u16string(400, u'W'));
    RecordingSurface s = Draw(113, 113);
    ASSERT_FALSE(s.texts.empty());
    // 5 % of 12 points is 0 points: drawn one pixel high, not at a default 16-pixel size.
    EXPECT_EQ(s.texts[0].em, 1);
}

TEST_F(Drawing, FittingFontsAreWholePointSizes)
{
    Size(k113px, k113px);
    ctl->put_StampType(imkTypeCaption);
    ComPtr<IFontDisp> font = NewFont(10.5);
    ctl->putref_Font(font.Get());
    ctl->put_StampCaption(u"A");
    RecordingSurface fits = Draw(113, 113);
    ASSERT_EQ(fits.texts.size(), 1u);
    EXPECT_EQ(fits.texts[0].em, 14);   // 10.5 points as the font object sizes it
    // Too long at the full 10.5 points, so the fitting goes on to scaled sizes, which are cut to
    // whole points: 10 points at most, 13 pixels.
    ctl->put_StampCaption(u"ABCDEFGHIJKLMNOP");
    RecordingSurface shrunk = Draw(113, 113);
    ASSERT_FALSE(shrunk.texts.empty());
    const int em = shrunk.texts[0].em;
    // Whole points from 0 to 10 give heights such as 1, 3, 4, 5 and 7. A height of 2, 6 or 10 is
    // not among them and would mean that a fraction of a point was used.
    bool wholePoints = false;
    for (int points = 0; points <= 10; ++points)
        if (ImpreskCtl::ScaledPixelHeight(points, 96) == em) wholePoints = true;
    EXPECT_TRUE(wholePoints) << em;
    EXPECT_LT(em, 14);
}

// movedBy is the vertical shift in pixels, negative for up, and 0 for a block that cannot fit.
struct FitCase {
    Rect block;
    bool fits;
    int movedBy;
};

class FitInFrame : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitInFrame, SlidesUntilBothCornersAreInside)
{
    const FitCase& c = GetParam();
    const Region frame = Region::Ellipse(Rect{0, 0, 113, 113});
    Rect block = c.block;
    EXPECT_EQ(ImpreskCtl::FitTextInFrame(frame, u"x", block, 2), c.fits);
    // The block slides up or down only, and one that does not fit comes back where it was.
    EXPECT_EQ(block.left, c.block.left);
    EXPECT_EQ(block.right, c.block.right);
    EXPECT_EQ(block.top - c.block.top, c.movedBy);
    EXPECT_EQ(block.bottom - c.block.bottom, c.movedBy);
}

// At x 30 the ellipse starts between y 5 and y 6, so the top left corner at y 2 is inside after
// moving 4 down. The last case mirrors it: the bottom right corner goes from y 111 to 107.
INSTANTIATE_TEST_SUITE_P(
    Blocks, FitInFrame,
    ::testing::Values(FitCase{Rect{40, 40, 70, 70}, true, 0},       // inside at once
                      FitCase{Rect{-50, 40, 170, 70}, false, 0},    // wider than the frame
                      FitCase{Rect{30, 2, 80, 20}, true, 4},        // top-left corner out: slid down
                      FitCase{Rect{30, 93, 80, 111}, true, -4}));   // bottom-right corner out: slid up

// ---- drawing for a container ----

TEST_F(Drawing, PrinterKeepsThePageWhereTheSealHasNoInk)
{
    Size(k113px, k113px);
    constexpr zm::gdi::ColorRef kPage = 0x0080FF80;
    auto printer = zm::gdi::CreateRasterSurface(300, 300, zm::gdi::DeviceTechnology::RasterPrinter);
    ASSERT_TRUE(printer);
    // The page gets a colour of its own first, so a pixel that the drawing overwrites with plain
    // background is noticed.
    printer->FillRect(Rect{0, 0, 300, 300}, kPage);
    // Bounds larger than the extent: every copied pixel must have been drawn.
    ASSERT_EQ(ctl->DrawOnDevice({printer.get(), Rect{20, 20, 270, 270}}), S_OK);
    EXPECT_EQ(printer->GetPixel(10, 10), kPage);
    EXPECT_EQ(printer->GetPixel(25, 25), kPage);     // a corner of the bounds, outside the ellipse
    EXPECT_EQ(printer->GetPixel(260, 260), kPage);   // beyond the extent's size, inside the bounds
    int ink = 0;
    for (int y = 20; y < 270; ++y)
        for (int x = 20; x < 270; ++x)
            if (printer->GetPixel(x, y) != kPage) ++ink;
    // Without a minimum of ink, a drawing that does nothing at all would pass the checks above.
    EXPECT_GT(ink, 200);
}

// Stored sizes out of any sane range draw within the picture: the frame is
// at most half its shorter side, no glyph is taller than it, and a text of
// megabytes is drawn from its first few thousand code units.
TEST_F(Drawing, OutOfRangeSizesDrawWithinThePicture)
{
    Size(k113px, k113px);
    ctl->put_FrameShape(imkFrameRound);
    // About 1134 pixels at 96 dpi; the outline must come down to half of 113, which is 56.
    ctl->put_FrameWidth(30000.0f);
    ctl->put_StampType(imkTypeCaption);
    ctl->put_StampCaptionFontAutoScale(0);
    // 5000 points would be 6667 pixels at 96 dpi, while no run may be taller than the 113 pixel
    // picture.
    ctl->putref_Font(NewFont(5000).Get());
    std::u16string caption(10'000'000, u'印');
    // The first half of the pair is the last unit within the limit, the second half the first one
    // beyond it. A plain cut would leave half a character, so the text must end one unit earlier,
    // hence the - 1 in the total below.
    caption[impresk::kMaxDrawnTextLength - 1] = u'\xD83D';   // a pair cut by the limit
    caption[impresk::kMaxDrawnTextLength] = u'\xDE00';
    ctl->put_StampCaption(caption);
    RecordingSurface s = Draw(113, 113);
    ASSERT_EQ(s.arcs.size(), 1u);
    EXPECT_LE(s.arcs[0].penWidth, 56);
    EXPECT_GE(s.arcs[0].box.left, 0);
    EXPECT_LE(s.arcs[0].box.right, 113);
    std::size_t drawn = 0;
    for (const auto& t : s.texts) {
        EXPECT_LE(t.em, 113);
        drawn += t.text.size();
        EXPECT_NE(t.text.back(), u'\xD83D');
    }
    EXPECT_EQ(drawn, impresk::kMaxDrawnTextLength - 1);
}

TEST_F(Drawing, HostileSizesDrawWithoutFault)
{
    // Times 96 this is past the 32-bit range. The corner rates used here are the two ends of the
    // 16-bit range.
    ctl->put_FrameWidth(1e9f);
    ctl->put_FrameCornerRoundRate(-32768);
    ctl->put_FrameShape(imkFrameRoundRect);
    Size(k113px, k113px);
    RecordingSurface s = Draw(113, 113);
    ctl->put_FrameCornerRoundRate(32767);
    RecordingSurface t = Draw(113, 113);
    ctl->put_FrameWidth(-50.0f);
    RecordingSurface u = Draw(113, 113);
    // The recordings are not looked at: getting here without a crash or an endless loop is the
    // check.
    SUCCEED();
}

} // namespace
