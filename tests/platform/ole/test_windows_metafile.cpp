// Windows metafiles as pictures: size from the placeable header or the window, the records
// drawn at the right pixels, and damaged files refused.
#include "platform/ole/std_picture.h"

#include "picture_fixtures.h"
#include "platform/gdi/metafile_surface.h"
#include "platform/gdi/raster_surface.h"
#include "platform/ole/ole_errors.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using zm::gdi::ColorRef;
using zm::gdi::Rgb;

// None of the pictures checked pixel by pixel paints this colour, so a pixel that still has it was
// left untouched.
constexpr ColorRef kBackground = Rgb(10, 20, 30);
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);
constexpr ColorRef kGreen = Rgb(0, 255, 0);

// Coordinates in these records run last to first: a window extent is height then width, a move is
// y then x, a rectangle is bottom, right, top, left. Polygon points are the exception, a count
// followed by x, y pairs.
enum : std::uint16_t {
    kSaveDc = 0x001E,
    kRestoreDc = 0x0127,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kCreateFont = 0x02FB,
    kSetTextColor = 0x0209,
    kMoveTo = 0x0214,
    kLineTo = 0x0213,
    kRectangle = 0x041B,
    kEllipse = 0x0418,
    kPolygon = 0x0324,
    kPolyPolygon = 0x0538,
    kTextOut = 0x0521,
    kExtTextOut = 0x0A32,
};

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Window 1000 × 500 at 1000 units an inch (96 × 48 pixels): the left half a red rectangle,
// the upper-right triangle blue, a green line along y = 450. The blue brush is created after
// the red one was deleted, so it must take the red one's slot (0) to be selected.
WmfBuilder Shapes()
{
    WmfBuilder w;
    w.Add(kSetMapMode, {8}).Add(kSetWindowOrg, {0, 0}).Add(kSetWindowExt, {500, 1000});
    w.Add(kCreateBrush, Join(Join({0}, WmfBuilder::Color(kRed)), {0}));   // slot 0
    // The null pen keeps the default black outline off the rectangle and the triangle.
    w.Add(kCreatePen, Join({5, 0, 0}, WmfBuilder::Color(0)));             // slot 1: null pen
    w.Add(kSelectObject, {0}).Add(kSelectObject, {1});
    w.Add(kRectangle, {500, 500, 0, 0});
    // Frees slot 0 once the red rectangle is drawn. If new objects were appended instead, blue
    // would take slot 2 and the green pen slot 3, and the later selections would pick the wrong
    // objects.
    w.Add(kDeleteObject, {0});
    w.Add(kCreateBrush, Join(Join({0}, WmfBuilder::Color(kBlue)), {0}));  // slot 0 again
    w.Add(kSelectObject, {0});
    // The points are (500, 0), (1000, 0) and (1000, 500), so the slanted edge runs along y = x -
    // 500.
    w.Add(kPolygon, {3, 500, 0, 1000, 0, 1000, 500});
    w.Add(kCreatePen, Join({0, 10, 0}, WmfBuilder::Color(kGreen)));       // slot 2
    w.Add(kSelectObject, {2});
    w.Add(kMoveTo, {450, 0}).Add(kLineTo, {450, 1000});
    return w;
}

// The box is left, top, right, bottom. At 1000 units an inch it measures 1 by 0.5 inch, which is
// 2540 by 1270 HIMETRIC; the 3 is the number of object slots the records fill.
Bytes PlaceableShapes() { return Shapes().Finish(std::array<int, 4>{0, 0, 1000, 500}, 1000, 3); }

HRESULT Load(const Bytes& b, ComPtr<IPicture>& p, std::u16string* why = nullptr)
{
    const ComResult r = LoadPictureFromBytes(b, p);
    if (why)
        *why = r.description;
    return r.hr;
}

std::unique_ptr<zm::gdi::RasterSurface> Render(IPicture* p, int w, int h)
{
    auto s = zm::gdi::CreateRasterSurface(w, h);
    s->FillRect(zm::gdi::Rect{0, 0, w, h}, kBackground);
    OLE_XSIZE_HIMETRIC cx = 0;
    OLE_YSIZE_HIMETRIC cy = 0;
    p->get_Width(&cx);
    p->get_Height(&cy);
    // HIMETRIC source coordinates have y pointing up, so the source starts at the top edge, y =
    // cy, and its height is -cy. A positive height from 0 would ask for the picture upside down.
    EXPECT_EQ(p->Render(s.get(), 0, 0, w, h, 0, cy, cx, -cy, nullptr), S_OK);
    return s;
}

TEST(WindowsMetafile, PlaceableHeaderGivesTheSizeAndShapesLandOnTheirPixels)
{
    ComPtr<IPicture> p;
    std::u16string why;
    ASSERT_EQ(Load(PlaceableShapes(), p, &why), S_OK) << zm::text::ToUtf8(why);
    std::int16_t type = 0;
    p->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_METAFILE);
    OLE_XSIZE_HIMETRIC cx = 0;
    OLE_YSIZE_HIMETRIC cy = 0;
    p->get_Width(&cx);
    p->get_Height(&cy);
    EXPECT_EQ(cx, 2540);
    EXPECT_EQ(cy, 1270);

    // A pixel covers 1000 / 96, about 10.4 units. Pixel (90, 4) is near unit (943, 47), above the
    // diagonal, which is at y = 443 there; pixel (60, 30) is near (630, 318), below the diagonal
    // at y = 130. The line at y = 450 falls on row 43.
    auto s = Render(p.Get(), 96, 48);
    EXPECT_EQ(s->GetPixel(10, 10), kRed);
    EXPECT_EQ(s->GetPixel(40, 30), kRed);
    EXPECT_EQ(s->GetPixel(90, 4), kBlue);          // inside the triangle
    EXPECT_EQ(s->GetPixel(60, 30), kBackground);   // below its diagonal
    EXPECT_EQ(s->GetPixel(70, 43), kGreen);        // the line, 10 units (about 1 pixel) wide
    EXPECT_EQ(s->GetPixel(20, 43), kGreen);        // over the rectangle
    EXPECT_EQ(s->GetPixel(70, 46), kBackground);

    // Twice the size: the window maps onto whatever rectangle it is drawn into.
    auto big = Render(p.Get(), 192, 96);
    EXPECT_EQ(big->GetPixel(20, 20), kRed);
    EXPECT_EQ(big->GetPixel(180, 8), kBlue);
    EXPECT_EQ(big->GetPixel(120, 60), kBackground);
}

// A stamp is also written as an enhanced metafile: the picture recorded there plays back with
// the same colours at the same pixels.
TEST(WindowsMetafile, RendersIntoAnEnhancedMetafileRecording)
{
    ComPtr<IPicture> p;
    ASSERT_EQ(Load(PlaceableShapes(), p), S_OK);
    // Works out to 2540 by 1270, the picture's own size, so playback into 96 by 48 pixels keeps
    // the scale and the pixel positions of direct drawing still hold.
    const zm::gdi::Rect frame{0, 0, 96 * 2540 / 96, 48 * 2540 / 96};
    auto rec = zm::gdi::CreateMetafileSurface(u"", nullptr, &frame, u"");
    ASSERT_EQ(p->Render(rec.get(), 0, 0, 96, 48, 0, 1270, 2540, -1270, nullptr), S_OK);
    auto emf = rec->Close();
    ASSERT_TRUE(emf);
    auto s = zm::gdi::CreateRasterSurface(96, 48);
    s->FillRect(zm::gdi::Rect{0, 0, 96, 48}, kBackground);
    s->DrawMetafile(zm::gdi::Rect{0, 0, 96, 48}, *emf);
    EXPECT_EQ(s->GetPixel(10, 10), kRed);
    EXPECT_EQ(s->GetPixel(90, 4), kBlue);
    EXPECT_EQ(s->GetPixel(60, 30), kBackground);
    EXPECT_EQ(s->GetPixel(70, 43), kGreen);
}

TEST(WindowsMetafile, PlainFileTakesItsSizeFromTheWindowInTwips)
{
    WmfBuilder w;
    // Without a placeable header a unit counts as a twip, 1440 to the inch, so 1440 by 720 units
    // give 2540 by 1270 HIMETRIC.
    w.Add(kSetWindowOrg, {100, 200}).Add(kSetWindowExt, {720, 1440});
    w.Add(kCreateBrush, Join(Join({0}, WmfBuilder::Color(kRed)), {0})).Add(kSelectObject, {0});
    // Fills the window exactly: 200 + 1440 = 1640 and 100 + 720 = 820. Were the origin ignored,
    // the ellipse would move about 13 pixels right and 7 down, and the outline pixel checked at
    // the top would be missed.
    w.Add(kEllipse, {820, 1640, 100, 200});
    ComPtr<IPicture> p;
    std::u16string why;
    ASSERT_EQ(Load(w.Finish(std::nullopt, 0, 1), p, &why), S_OK) << zm::text::ToUtf8(why);
    OLE_XSIZE_HIMETRIC cx = 0;
    OLE_YSIZE_HIMETRIC cy = 0;
    p->get_Width(&cx);
    p->get_Height(&cy);
    EXPECT_EQ(cx, 2540);
    EXPECT_EQ(cy, 1270);
    auto s = Render(p.Get(), 96, 48);
    EXPECT_EQ(s->GetPixel(48, 24), kRed);           // the ellipse's middle
    EXPECT_EQ(s->GetPixel(2, 2), kBackground);      // outside it, in the corner
    EXPECT_EQ(s->GetPixel(47, 0), Rgb(0, 0, 0));    // the default black pen on its top
}

TEST(WindowsMetafile, PolyPolygonLeavesHolesInAlternateMode)
{
    WmfBuilder w;
    w.Add(kSetWindowExt, {100, 100});
    w.Add(kCreateBrush, Join(Join({0}, WmfBuilder::Color(kBlue)), {0})).Add(kSelectObject, {0});
    // Two polygons of four points each: the counts, then the square from 0 to 100, then the one
    // from 30 to 70. Both run in the same direction, so a winding fill would paint the middle too;
    // only alternate filling leaves the hole.
    w.Add(kPolyPolygon, {2, 4, 4, 0, 0, 100, 0, 100, 100, 0, 100, 30, 30, 70, 30, 70, 70, 30, 70});
    ComPtr<IPicture> p;
    ASSERT_EQ(Load(w.Finish(std::array<int, 4>{0, 0, 100, 100}, 100, 1), p), S_OK);
    auto s = Render(p.Get(), 100, 100);
    EXPECT_EQ(s->GetPixel(10, 10), kBlue);
    EXPECT_EQ(s->GetPixel(50, 50), kBackground);
}

TEST(WindowsMetafile, TextIsDrawnInTheTextColour)
{
    WmfBuilder w;
    w.Add(kSetWindowExt, {100, 200}).Add(kSetBkMode, {1}).Add(kSetTextColor, WmfBuilder::Color(kRed));
    std::vector<int> font{-60, 0, 0, 0, 700, 0, 0, 0, 0};
    w.Add(kCreateFont, font).Add(kSelectObject, {0});
    // The length comes first, then the characters packed two to a word, low byte first, then y and
    // x.
    w.Add(kTextOut, {2, 'M' | ('M' << 8), 10, 10});
    ComPtr<IPicture> p;
    ASSERT_EQ(Load(w.Finish(std::array<int, 4>{0, 0, 200, 100}, 96, 1), p), S_OK);
    auto s = Render(p.Get(), 200, 100);
    int red = 0;
    // Glyph shapes depend on the font that is found, so pure red pixels are counted anywhere
    // instead of being looked for at fixed places.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            red += s->GetPixel(x, y) == kRed;
    EXPECT_GT(red, 50);
    EXPECT_EQ(s->GetPixel(5, 90), kBackground);
}

TEST(WindowsMetafile, RestoreDcBringsBackTheBrushAndTheWindow)
{
    WmfBuilder w;
    w.Add(kSetWindowExt, {100, 100});
    w.Add(kCreateBrush, Join(Join({0}, WmfBuilder::Color(kRed)), {0})).Add(kSelectObject, {0});
    w.Add(kCreatePen, Join({5, 0, 0}, WmfBuilder::Color(0))).Add(kSelectObject, {1});
    w.Add(kSaveDc, {});
    w.Add(kCreateBrush, Join(Join({0}, WmfBuilder::Color(kBlue)), {0})).Add(kSelectObject, {2});
    w.Add(kSetWindowExt, {200, 200});
    // -1 names the latest save. If the window stayed at 200, the rectangle would cover pixels 25
    // to 50, painting (30, 30) and missing (75, 75); if the blue brush stayed, (75, 75) would be
    // blue.
    w.Add(kRestoreDc, {-1});
    w.Add(kRectangle, {100, 100, 50, 50});
    ComPtr<IPicture> p;
    ASSERT_EQ(Load(w.Finish(std::array<int, 4>{0, 0, 100, 100}, 100, 3), p), S_OK);
    auto s = Render(p.Get(), 100, 100);
    EXPECT_EQ(s->GetPixel(75, 75), kRed);
    EXPECT_EQ(s->GetPixel(30, 30), kBackground);
}

// A picture file comes from the user: damaged record contents must load or fail, and play,
// without a fault (the sanitizer build runs this too).
TEST(WindowsMetafile, CorruptedFilesLoadOrFailAndPlayCleanly)
{
    WmfBuilder text;
    text.Add(kSetWindowExt, {100, 200}).Add(kCreateFont, {-20, 0, 0, 0, 400, 0, 0x8000, 0, 0, 'A', 0});
    text.Add(kSelectObject, {0}).Add(kTextOut, {3, 'a' | ('b' << 8), 'c', 5, 5});
    text.Add(kExtTextOut, {20, 20, 2, 6, 0, 0, 50, 50, 'x' | ('y' << 8), 10, 10});
    // The fixed seed gives the same damage in every run, so a failing round can be repeated.
    std::uint32_t seed = 11;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (const Bytes& whole : {PlaceableShapes(), text.Finish(std::array<int, 4>{0, 0, 200, 100}, 96, 1), MakeWmf()}) {
        for (int round = 0; round < 400; ++round) {
            Bytes b = whole;
            // Changes one to four bytes from offset 22 on, so a placeable header, which is 22
            // bytes long, stays whole and the damage lands behind it.
            for (int i = 0, n = 1 + static_cast<int>(next() % 4); i < n; ++i)
                b[22 + next() % (b.size() - 22)] = static_cast<std::uint8_t>(next() >> 24);
            ComPtr<IPicture> p;
            const HRESULT hr = Load(b, p);
            ASSERT_TRUE(hr == S_OK || hr == CTL_E_INVALIDPICTURE);
            if (p)
                Render(p.Get(), 40, 20);
        }
    }
}

// make is a function so that a file is built when its test runs, not while the tests are being
// registered.
struct Hostile {
    const char* name;
    std::function<Bytes()> make;
};

class HostileWindowsMetafiles : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileWindowsMetafiles, AreInvalidPictures)
{
    ComPtr<IPicture> p;
    std::u16string why;
    EXPECT_EQ(Load(GetParam().make(), p, &why), CTL_E_INVALIDPICTURE);
    EXPECT_FALSE(p);
    EXPECT_FALSE(why.empty());
}

// The placeable shapes with the first record's 32-bit size replaced.
Bytes FirstRecordSized(std::uint32_t words)
{
    Bytes b = PlaceableShapes();
    // The first record starts after the 22-byte placeable header and the 18-byte metafile header.
    // Its size counts 16-bit words and is stored low byte first.
    for (int i = 0; i < 4; ++i)
        b[22 + 18 + i] = static_cast<std::uint8_t>(words >> (8 * i));
    return b;
}

Bytes WithOne(std::uint16_t function, const std::vector<int>& words)
{
    WmfBuilder w;
    w.Add(function, words);
    return w.Finish(std::array<int, 4>{0, 0, 100, 100}, 100, 1);
}

// A polygon count of 0x7FFF claims 65534 coordinate words where four follow. NoEof drops the
// closing three-word record, and a record size of 2 cannot hold even the size and function words.
// EmptyBox has left equal to right, TooLarge is 30000 / 100 = 300 inches wide, and HeaderCut ends
// 8 bytes into the metafile header.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileWindowsMetafiles,
    ::testing::Values(
        Hostile{"NoEof", [] { Bytes b = PlaceableShapes(); b.resize(b.size() - 6); return b; }},
        Hostile{"RecordPastTheEnd", [] { return FirstRecordSized(0x7FFFFFFF); }},
        Hostile{"RecordTooShort", [] { return FirstRecordSized(2); }},
        Hostile{"HugePolygonCount", [] { return WithOne(kPolygon, {0x7FFF, 0, 0, 1, 1}); }},
        Hostile{"NegativePolygonCount", [] { return WithOne(kPolygon, {-3, 0, 0, 1, 1}); }},
        Hostile{"HugePolyPolygonCounts", [] { return WithOne(kPolyPolygon, {2, 0xFFFF, 0xFFFF, 0, 0}); }},
        Hostile{"ManyPolygonsInOneRecord", [] { return WithOne(kPolyPolygon, {0xFFFF, 1}); }},
        Hostile{"HugeTextLength", [] { return WithOne(kTextOut, {0x7FFF, 0x4141, 0, 0}); }},
        Hostile{"HugeExtTextLength", [] { return WithOne(kExtTextOut, {0, 0, 0x7FFF, 0, 0x4141}); }},
        Hostile{"ShortRectangle", [] { return WithOne(kRectangle, {1, 2}); }},
        Hostile{"ZeroUnitsPerInch", [] { return Shapes().Finish(std::array<int, 4>{0, 0, 1000, 500}, 0, 3); }},
        Hostile{"EmptyBox", [] { return Shapes().Finish(std::array<int, 4>{10, 0, 10, 500}, 1000, 3); }},
        Hostile{"TooLarge", [] { return Shapes().Finish(std::array<int, 4>{0, 0, 30000, 500}, 100, 3); }},
        Hostile{"PlainWithoutWindow", [] { WmfBuilder w; w.Add(kLineTo, {5, 5}); return w.Finish(std::nullopt, 0, 0); }},
        Hostile{"HeaderCut", [] { Bytes b = PlaceableShapes(); b.resize(30); return b; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsMetafile, EveryPrefixIsRefused)
{
    for (const Bytes& whole : {PlaceableShapes(), Shapes().Finish(std::nullopt, 0, 3)}) {
        // n stops one short of the full size, so a file lacking just its last byte must be refused
        // too. The whole file is loaded afterwards to show that the cut alone caused the refusals.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            Bytes b(whole.begin(), whole.begin() + static_cast<long>(n));
            ComPtr<IPicture> p;
            EXPECT_EQ(Load(b, p), CTL_E_INVALIDPICTURE) << "prefix " << n;
        }
        ComPtr<IPicture> p;
        EXPECT_EQ(Load(whole, p), S_OK);
    }
}

} // namespace
