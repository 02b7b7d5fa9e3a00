/*
 * Loads pictures made in memory, draws them onto small canvases and compares pixels, then covers
 * bad input, files, streams and late-bound access. Most tests take the same path: a fixture makes
 * the bytes, Load turns them into an IPicture, and RenderUpright or a direct Render call draws it
 * on a Canvas filled with one known colour. Sizes are in HIMETRIC, 2540 to the inch, and source
 * heights run upwards from the picture's bottom edge. Damaged input must end in a picture or an
 * error code, with the pointer set exactly when loading succeeded.
 */
#include "platform/ole/std_picture.h"

#include "picture_fixtures.h"
#include "platform/com/com_error.h"
#include "platform/gdi/raster_surface.h"
#include "platform/ole/ole_errors.h"
#include "platform/ole/persist_stream.h"
#include "platform/text/utf.h"

#include "platform/fso/native_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using zm::gdi::ColorRef;
using zm::gdi::Rgb;

// Differs from the eight pattern colours, so a pixel that was not drawn or is transparent can be
// told from a drawn one.
constexpr ColorRef kBackground = Rgb(10, 20, 30);

// Fills the surface before handing it out; the tests for transparency and clipping rely on finding
// this colour where nothing was drawn.
std::unique_ptr<zm::gdi::RasterSurface> Canvas(int w, int h)
{
    auto s = zm::gdi::CreateRasterSurface(w, h);
    s->FillRect(zm::gdi::Rect{0, 0, w, h}, kBackground);
    return s;
}

// A failure is reported with the loader's own description, but the function still returns, so the
// pointer may be null and a caller that goes on must allow for that.
ComPtr<IPicture> Load(const Bytes& bytes)
{
    ComPtr<IPicture> p;
    const ComResult r = LoadPictureFromBytes(bytes, p);
    EXPECT_EQ(r.hr, S_OK) << zm::text::ToUtf8(r.description);
    return p;
}

std::pair<int, int> SizeOf(IPicture* p)
{
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    p->get_Width(&w);
    p->get_Height(&h);
    return {w, h};
}

// Draws the whole picture upright at (0, 0), n times its natural 96-dpi size, as the seal
// drawing does it: source origin at the picture's height, negative source height.
void RenderUpright(IPicture* p, zm::gdi::Surface& s, int scale = 1)
{
    auto [w, h] = SizeOf(p);
    // Integer division gives the pixels back because the stored size was rounded up: 106 × 96 /
    // 2540 is 4.006, so 4, whereas 105 would give 3.
    int pw = w * 96 / 2540, ph = h * 96 / 2540;
    ASSERT_EQ(p->Render(&s, 0, 0, pw * scale, ph * scale, 0, h, w, -h, nullptr), S_OK);
}

// Compares channel by channel, with the tolerance itself still allowed. Needed where lossy coding
// or averaging shifts colours slightly.
bool Near(ColorRef a, ColorRef b, int tolerance)
{
    return std::abs(zm::gdi::RedOf(a) - zm::gdi::RedOf(b)) <= tolerance &&
           std::abs(zm::gdi::GreenOf(a) - zm::gdi::GreenOf(b)) <= tolerance &&
           std::abs(zm::gdi::BlueOf(a) - zm::gdi::BlueOf(b)) <= tolerance;
}

// One file format with what loading it must give. A transparentX and transparentY of -1 match no
// pixel, so the whole pattern is expected.
struct FormatCase {
    const char* name;
    std::function<Bytes()> make;
    std::int16_t type;
    bool exactPattern;    // the 4 × 2 pattern, pixel for pixel
    int transparentX;     // a pattern pixel (x, 0 or 1) that must show the background, or -1
    int transparentY;
};

class PictureFormats : public ::testing::TestWithParam<FormatCase> {};

// The type is checked for each format, but size and pixels only for those that hold the exact
// pattern; the others have tests of their own below.
TEST_P(PictureFormats, LoadsAndRendersUpright)
{
    ComPtr<IPicture> p = Load(GetParam().make());
    ASSERT_TRUE(p);
    // Starts with a type that no case expects, so a get_Type that writes nothing fails.
    std::int16_t type = PICTYPE_NONE;
    p->get_Type(&type);
    EXPECT_EQ(type, GetParam().type);
    if (!GetParam().exactPattern)
        return;
    // 4 × 2 pixels at 96 dpi; converting back with integer division gives the pixels again.
    EXPECT_EQ(SizeOf(p.Get()), (std::pair<int, int>{106, 53}));
    auto s = Canvas(4, 2);
    RenderUpright(p.Get(), *s);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            bool clear = x == GetParam().transparentX && y == GetParam().transparentY;
            EXPECT_EQ(s->GetPixel(x, y), clear ? kBackground : PatternColor(x, y)) << "pixel " << x << "," << y;
        }
}

// The makers are wrapped in lambdas because some take default arguments, which a
// std::function<Bytes()> cannot supply. The transparent pixel is (2, 1) in the PNG and (1, 0) in
// the GIF. A new format that holds the full pattern needs just one more line here.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureFormats,
    ::testing::Values(FormatCase{"Bmp24", [] { return MakeBmp24(); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"Bmp24TopDown", [] { return MakeBmp24(true); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"Bmp8", [] { return MakeBmp8(); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"BmpRle8", [] { return MakeBmpRle8(); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"Bmp4", [] { return MakeBmpOfDepth(4); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"Bmp16", [] { return MakeBmpOfDepth(16); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"Bmp16Bitfields", [] { return MakeBmpOfDepth(16, true); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"Bmp32", [] { return MakeBmpOfDepth(32); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"Bmp32Bitfields", [] { return MakeBmpOfDepth(32, true); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"BmpCoreHeader", [] { return MakeBmpOfDepth(24, false, true); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"BmpCoreHeader8", [] { return MakeBmpOfDepth(8, false, true); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"Png", [] { return MakePng(); }, PICTYPE_BITMAP, true, -1, -1},
                      FormatCase{"PngTransparent", [] { return MakePng(true); }, PICTYPE_BITMAP, true, 2, 1},
                      FormatCase{"GifTransparent", [] { return MakeGif(); }, PICTYPE_BITMAP, true, 1, 0},
                      FormatCase{"Jpeg", [] { return MakeJpeg(); }, PICTYPE_BITMAP, false, -1, -1},
                      FormatCase{"IcoOfPng", [] { return MakePngIco(); }, PICTYPE_ICON, true, -1, -1},
                      FormatCase{"Ico", [] { return MakeIco(); }, PICTYPE_ICON, false, -1, -1},
                      FormatCase{"Emf", [] { return MakeEmf(); }, PICTYPE_ENHMETAFILE, false, -1, -1},
                      FormatCase{"Wmf", [] { return MakeWmf(); }, PICTYPE_METAFILE, true, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The usual width of 4 cannot show a padding mistake, since 4 × 3 bytes is already a multiple of
// four. Three columns still include the transparent pixel at (2, 1).
TEST(StdPicture, RowsOfAnOddWidthKeepTheirPixels)
{
    for (bool transparent : {false, true}) {
        ComPtr<IPicture> p = Load(MakePng(transparent, 3));   // rows of 9 bytes, padded to 12
        auto s = Canvas(3, 2);
        RenderUpright(p.Get(), *s);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(s->GetPixel(x, y), transparent && x == 2 && y == 1 ? kBackground : PatternColor(x, y));
    }
}

// Reducing 64 × 32 to 8 × 4 makes each target pixel stand for 8 × 8 source pixels. Pixel (1, 0)
// covers columns 8 to 15 of the transparent rows 0 to 7, and (1, 3) covers rows 24 to 31, which
// are solid red. The points checked lie away from the borders between areas, where mixing is
// legitimate.
TEST(StdPicture, ShrinkingKeepsColoursAndTransparency)
{
    // 64 × 32: the left half red and transparent in its top half, the right half blue.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            bool left = x < 32;
            // Alpha is 0 only in the top half of the left side. The colour there is still red, so
            // a reduction that ignores alpha would show red instead of the background.
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(left ? 255 : 0), 0, static_cast<std::uint8_t>(left ? 0 : 255),
                                     static_cast<std::uint8_t>(left && y < 16 ? 0 : 255)});
        }
    ComPtr<IPicture> p = Load(EncodePngRgba(64, 32, rgba));
    auto [w, h] = SizeOf(p.Get());
    // Both rounds must give the same pixels, so a kept reduction has to preserve transparency as
    // well as colour.
    for (int round = 0; round < 2; ++round) {   // the second draw reuses the reduction
        auto s = Canvas(8, 4);
        ASSERT_EQ(p->Render(s.get(), 0, 0, 8, 4, 0, h, w, -h, nullptr), S_OK);
        EXPECT_EQ(s->GetPixel(1, 0), kBackground);
        EXPECT_TRUE(Near(s->GetPixel(1, 3), Rgb(255, 0, 0), 8));
        EXPECT_TRUE(Near(s->GetPixel(6, 0), Rgb(0, 0, 255), 8));
        EXPECT_TRUE(Near(s->GetPixel(6, 3), Rgb(0, 0, 255), 8));
    }
    // Upside down the transparent quarter moves to the bottom.
    auto s = Canvas(8, 4);
    // A source origin of 0 with a positive height reads the picture from its bottom edge upwards,
    // which turns it over.
    ASSERT_EQ(p->Render(s.get(), 0, 0, 8, 4, 0, 0, w, h, nullptr), S_OK);
    EXPECT_EQ(s->GetPixel(1, 3), kBackground);
    EXPECT_TRUE(Near(s->GetPixel(1, 0), Rgb(255, 0, 0), 8));
}

TEST(StdPicture, GifRowsAndPlacementFollowTheFile)
{
    ComPtr<IPicture> interlaced = Load(MakeInterlacedGif());
    auto s = Canvas(1, 8);
    RenderUpright(interlaced.Get(), *s);
    // An interlaced GIF of eight rows stores them in the order 0, 4, 2, 6, 1, 3, 5, 7, so a
    // decoder that keeps the file order puts colours in the wrong rows. Row 5 must show pattern
    // index 5, which is (1, 1), yellow.
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(s->GetPixel(0, y), PatternColor(y % 4, y / 4)) << "row " << y;

    // The image sits at (2, 1) of its logical screen; the rest of the screen is transparent.
    ComPtr<IPicture> offset = Load(MakeOffsetGif());
    // The size comes from the logical screen and not from the 4-pixel image: 6 × 2540 / 96 is
    // 158.75, rounded up to 159.
    EXPECT_EQ(SizeOf(offset.Get()).first, 159);   // 6 pixels
    auto t = Canvas(6, 4);
    RenderUpright(offset.Get(), *t);
    EXPECT_EQ(t->GetPixel(0, 0), kBackground);
    EXPECT_EQ(t->GetPixel(5, 3), kBackground);
    // Subtracting the offset (2, 1) gives the pattern position: (2, 1) is its first pixel, and (5,
    // 2) its last, (3, 1).
    EXPECT_EQ(t->GetPixel(2, 1), PatternColor(0, 0));
    EXPECT_EQ(t->GetPixel(5, 2), PatternColor(3, 1));
}

TEST(StdPicture, JpegKeepsItsColours)
{
    ComPtr<IPicture> p = Load(MakeJpeg());
    // Shows that sizes round up and not to the nearest: 64 pixels are 1693.3 units. Stored as 1693
    // they would convert back to 63 pixels, while 1694 gives 64.
    EXPECT_EQ(SizeOf(p.Get()), (std::pair<int, int>{1694, 424}));   // 64 × 16 pixels
    auto s = Canvas(64, 16);
    RenderUpright(p.Get(), *s);
    // Samples the middle of each 16-pixel block, at x = 8, 24, 40 and 56, away from the edges
    // where JPEG blurs neighbouring colours together.
    for (int block = 0; block < 4; ++block)
        EXPECT_TRUE(Near(s->GetPixel(block * 16 + 8, 8), PatternColor(block, 0), 12)) << "block " << block;
}

// The file also holds a 16 × 16 image; the size of 847 units, 32 pixels rounded up, shows which
// one was chosen.
TEST(StdPicture, IconDrawsItsStandardSizeImageThroughItsMask)
{
    ComPtr<IPicture> p = Load(MakeIco());
    EXPECT_EQ(SizeOf(p.Get()), (std::pair<int, int>{847, 847}));   // the 32 × 32 image
    std::uint32_t attributes = 0;
    p->get_Attributes(&attributes);
    EXPECT_TRUE(attributes & PICTURE_TRANSPARENT);
    auto s = Canvas(32, 32);
    RenderUpright(p.Get(), *s);
    EXPECT_EQ(s->GetPixel(4, 10), kBackground);       // left half: the AND mask lets the surface show
    // The right half is opaque, so the image's own red must replace the background.
    EXPECT_EQ(s->GetPixel(24, 10), Rgb(255, 0, 0));
}

// The size comes from the metafile's frame, with one unit of slack for rounding. The drawing is
// played back at the size asked for, so it can be stretched freely, which the scalable attribute
// announces.
TEST(StdPicture, MetafileTakesItsFrameAndPlaysIntoTheDestination)
{
    ComPtr<IPicture> p = Load(MakeEmf());
    auto [w, h] = SizeOf(p.Get());
    EXPECT_NEAR(w, 1000, 1);
    EXPECT_NEAR(h, 500, 1);
    std::uint32_t attributes = 0;
    p->get_Attributes(&attributes);
    EXPECT_TRUE(attributes & PICTURE_SCALABLE);
    auto s = Canvas(40, 20);
    // IPicture::Render takes the bounds of the target as its last argument for metafiles; here
    // they match the whole canvas.
    zm::gdi::Rect bounds{0, 0, 40, 20};
    ASSERT_EQ(p->Render(s.get(), 0, 0, 40, 20, 0, h, w, -h, &bounds), S_OK);
    EXPECT_EQ(s->GetPixel(20, 10), Rgb(0, 0, 255));
}

// A metafile is played as a whole even when a part is asked for, so the records outside that part
// have to be clipped to the target rectangle.
TEST(StdPicture, PartOfAMetafileDrawsOnlyThatPartInsideTheDestination)
{
    ComPtr<IPicture> p = Load(MakeTwoColourEmf());
    auto [w, h] = SizeOf(p.Get());
    auto s = Canvas(40, 20);
    // The left (red) half, upright, into the left half of the canvas: the blue half would
    // land on the canvas's right half and must be clipped away.
    ASSERT_EQ(p->Render(s.get(), 0, 0, 20, 20, 0, h, w / 2, -h, nullptr), S_OK);
    EXPECT_EQ(s->GetPixel(10, 10), Rgb(255, 0, 0));
    EXPECT_EQ(s->GetPixel(30, 10), kBackground);
    // The right (blue) half into the right half.
    ASSERT_EQ(p->Render(s.get(), 20, 0, 20, 20, w / 2, h, w / 2, -h, nullptr), S_OK);
    EXPECT_EQ(s->GetPixel(30, 10), Rgb(0, 0, 255));
    // The second draw must not reach back over the left half, where the red of the first one still
    // stands.
    EXPECT_EQ(s->GetPixel(10, 10), Rgb(255, 0, 0));
}

TEST(StdPicture, PositiveSourceHeightDrawsUpsideDownAndNegativeWidthMirrors)
{
    ComPtr<IPicture> p = Load(MakeBmp24());
    auto [w, h] = SizeOf(p.Get());
    auto s = Canvas(4, 2);
    // The target's top row is taken from the bottom of the source, so (0, 0) shows pattern pixel
    // (0, 1) and the columns stay as they were.
    ASSERT_EQ(p->Render(s.get(), 0, 0, 4, 2, 0, 0, w, h, nullptr), S_OK);
    EXPECT_EQ(s->GetPixel(0, 0), PatternColor(0, 1));
    EXPECT_EQ(s->GetPixel(3, 1), PatternColor(3, 0));
    // The target starts at its right edge, x = 4, and runs left by 4, so column 0 shows pattern
    // column 3. The negative source height keeps the rows upright. The canvas is covered
    // completely, so it needs no clearing after the first draw.
    ASSERT_EQ(p->Render(s.get(), 4, 0, -4, 2, 0, h, w, -h, nullptr), S_OK);
    EXPECT_EQ(s->GetPixel(0, 0), PatternColor(3, 0));
    EXPECT_EQ(s->GetPixel(3, 1), PatternColor(0, 1));
}

// Source positions are in HIMETRIC: w / 2 is 53, which is pixel 2, so pattern columns 2 and 3 land
// on canvas columns 0 and 1.
TEST(StdPicture, PartOfTheSourceDrawsOnlyThatPart)
{
    ComPtr<IPicture> p = Load(MakeBmp24());
    auto [w, h] = SizeOf(p.Get());
    auto s = Canvas(2, 2);
    // The right half of the picture, upright, into 2 × 2 pixels.
    ASSERT_EQ(p->Render(s.get(), 0, 0, 2, 2, w / 2, h, w / 2, -h, nullptr), S_OK);
    EXPECT_EQ(s->GetPixel(0, 0), PatternColor(2, 0));
    EXPECT_EQ(s->GetPixel(1, 1), PatternColor(3, 1));
    // A source of zero width cannot be scaled to a target and is refused as an argument error; a
    // missing surface has its own code.
    EXPECT_EQ(p->Render(s.get(), 0, 0, 2, 2, 0, h, 0, -h, nullptr), E_INVALIDARG);
    EXPECT_EQ(p->Render(nullptr, 0, 0, 2, 2, 0, h, w, -h, nullptr), E_POINTER);
}

// One input that must not load, made when its test runs.
struct BadCase {
    const char* name;
    std::function<Bytes()> make;
};

class BadPictures : public ::testing::TestWithParam<BadCase> {};

// The three results belong together: the one error code for bad pictures, no object, and a text
// that tells the user why.
TEST_P(BadPictures, AreInvalidPicturesWithAReason)
{
    ComPtr<IPicture> p;
    const ComResult r = LoadPictureFromBytes(GetParam().make(), p);
    EXPECT_EQ(r.hr, CTL_E_INVALIDPICTURE);
    EXPECT_FALSE(p);
    EXPECT_FALSE(r.description.empty());
}

// Keeps the first bytes only. The count must be below the full size, because resize would
// otherwise append zeros instead of cutting.
Bytes Truncated(Bytes b, std::size_t keep)
{
    b.resize(keep);
    return b;
}

// Changes the claimed size while the pixel data stays that of the small pattern. The width follows
// the 8-byte signature and the chunk's length and type, so it starts at byte 16, with the height
// at 20. PNG stores the high byte first: 10000 becomes 00 00 27 10.
Bytes PngClaiming(std::uint32_t w, std::uint32_t h)
{
    Bytes b = MakePng();
    // IHDR's width and height (the CRC no longer matches, which a reader may check after the size).
    for (int i = 0; i < 4; ++i) {
        b[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        b[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    return b;
}

// Rewrites the logical screen size that follows the 6-byte signature and leaves the image itself
// alone. GIF stores the low byte first: 9000 is 0x2328 and becomes 28 23.
Bytes GifClaiming(std::uint16_t w, std::uint16_t h)
{
    Bytes b = MakeGif();
    b[6] = w & 0xFF;
    b[7] = w >> 8;
    b[8] = h & 0xFF;
    b[9] = h >> 8;
    return b;
}

// The cuts fall at different depths: 20 bytes end inside the BMP header, while 60 leave a header
// with part of its pixels. A height of -8193 marks a top-down bitmap, so the size check has to
// look at the absolute value. The large PNG and GIF claims come with tiny data, so their headers
// alone must not be believed.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPictures,
    ::testing::Values(
        BadCase{"Empty", [] { return Bytes{}; }},
        BadCase{"Text", [] { std::string t = "not a picture at all\r\n"; return Bytes(t.begin(), t.end()); }},
        BadCase{"BmpHeaderOnly", [] { return Truncated(MakeBmp24(), 20); }},
        BadCase{"BmpPixelsCut", [] { return Truncated(MakeBmp24(), 60); }},
        BadCase{"BmpTooWide", [] { return MakeBmp(8193, 1, 24); }},
        BadCase{"BmpTooHigh", [] { return MakeBmp(1, -8193, 24); }},
        BadCase{"BmpNegativeWidth", [] { return MakeBmp(-4, 2, 24); }},
        BadCase{"BmpDepth7", [] { return MakeBmp(4, 2, 7); }},
        BadCase{"PngCut", [] { return Truncated(MakePng(), 40); }},
        BadCase{"PngTooLarge", [] { return PngClaiming(10000, 10000); }},
        BadCase{"JpegCut", [] { return Truncated(MakeJpeg(), 30); }},
        BadCase{"GifCut", [] { return Truncated(MakeGif(), 20); }},
        BadCase{"GifTooLarge", [] { return GifClaiming(9000, 9000); }},
        BadCase{"IcoCut", [] { return Truncated(MakeIco(), 30); }},
        BadCase{"EmfCut", [] { return Truncated(MakeEmf(), 60); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A cut file may still load, for instance when only trailing bytes are gone, but then it must also
// draw without an error.
TEST(StdPicture, EveryPrefixOfEveryFormatLoadsOrFailsCleanly)
{
    for (const Bytes& whole : {MakeBmp24(), MakeBmpRle8(), MakePng(true), MakeJpeg(), MakeGif(), MakeIco(), MakeEmf(), MakeWmf()}) {
        // The step grows with the position: each length up to 16 is tried, then about every
        // sixteenth part further, so at 160 the step is 11. Headers are covered closely and long
        // files stay quick.
        for (std::size_t n = 0; n < whole.size(); n += 1 + n / 16) {
            Bytes b(whole.begin(), whole.begin() + static_cast<long>(n));
            ComPtr<IPicture> p;
            HRESULT hr = LoadPictureFromBytes(b, p).hr;
            EXPECT_TRUE(hr == S_OK || hr == CTL_E_INVALIDPICTURE);
            // Callers may test either the code or the pointer, so the two must agree.
            EXPECT_EQ(SUCCEEDED(hr), static_cast<bool>(p));
            if (p) {
                auto s = Canvas(8, 8);
                RenderUpright(p.Get(), *s);
            }
        }
    }
}

// Overwrites a few bytes in otherwise valid files, which gets past the signature checks far more
// often than random data would. Correct pixels cannot be expected here; the test asks for a known
// result code and for decoding and drawing to come to an end.
TEST(StdPicture, CorruptedBytesLoadOrFailCleanly)
{
    // The fixed seed makes each run use the same sequence, so a failure can be repeated. The
    // arithmetic is unsigned and wraps by definition.
    std::uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (const Bytes& whole : {MakeBmp8(), MakeBmpRle8(), MakeBmpOfDepth(16, true), MakePng(true), MakeJpeg(), MakeGif(),
                               MakeInterlacedGif(), MakeIco(), MakePngIco(), MakeEmf(), MakeWmf()}) {
        for (int round = 0; round < 300; ++round) {
            Bytes b = whole;
            // Between one and four bytes are changed.
            int changes = 1 + static_cast<int>(next() % 4);
            for (int i = 0; i < changes; ++i)
                b[next() % b.size()] = static_cast<std::uint8_t>(next() >> 24);
            ComPtr<IPicture> p;
            HRESULT hr = LoadPictureFromBytes(b, p).hr;
            ASSERT_TRUE(hr == S_OK || hr == CTL_E_INVALIDPICTURE);
            if (p) {
                auto s = Canvas(8, 8);
                auto [w, h] = SizeOf(p.Get());
                // The result is not checked, because a damaged file may load with a size that
                // Render refuses.
                p->Render(s.get(), 0, 0, 8, 8, 0, h, w, -h, nullptr);
            }
        }
    }
}

// Gives each test a folder of its own on disk and removes it afterwards, also when an assertion
// ended the test early.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number in the name keeps test programs running at the same time out of each
        // other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("zm_ole_pictures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // The file name travels as UTF-16, as the picture functions take it; WriteFile wants it
    // converted back to UTF-8.
    std::u16string Path(const std::string& name) const { return zm::text::FromUtf8((m_dir / name).string()); }
    std::filesystem::path m_dir;
};

// The system names files with "\" between folders: a stamp's background picture stored so
// must load, as the file-system object finds it.
TEST_F(PictureFiles, LoadsAPathInTheSystemsForm)
{
    WriteFile(zm::text::ToUtf8(Path("seal.png")), MakePng());
    ComPtr<IPicture> p;
    EXPECT_TRUE(LoadPictureFile(zm::fso::SystemPath((m_dir / "seal.png").string()), p));
    EXPECT_TRUE(p);
}

// LoadPicture throws a ComError, while LoadPictureFile returns its error in the result, so the two
// are checked in different ways.
TEST_F(PictureFiles, LoadPictureRaisesTheRuntimeErrors)
{
    WriteFile(zm::text::ToUtf8(Path("seal.png")), MakePng());
    WriteFile(zm::text::ToUtf8(Path("notes.txt")), Bytes{'h', 'e', 'l', 'l', 'o'});
    ComPtr<IPictureDisp> good = LoadPicture(Path("seal.png"));
    ASSERT_TRUE(good);
    EXPECT_TRUE(good.As<IPicture>());
    try {
        LoadPicture(Path("notes.txt"));
        FAIL() << "a text file loaded as a picture";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), CTL_E_INVALIDPICTURE);
        // The message must name the file, so the user can see which picture was wrong.
        EXPECT_NE(e.Description().find(u"notes.txt"), std::u16string::npos);
    }
    try {
        LoadPicture(Path("missing.bmp"));
        FAIL() << "a missing file loaded";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), CTL_E_FILENOTFOUND);
    }
    ComPtr<IPicture> p;
    EXPECT_EQ(LoadPictureFile(zm::text::FromUtf8(m_dir.string()), p).hr, CTL_E_PERMISSIONDENIED);   // a folder
    // Opening a pipe for reading normally waits for a writer. None ever comes here, so a loader
    // that opens it in the usual way would hang the test.
    ASSERT_EQ(::mkfifo((m_dir / "pipe.bmp").c_str(), 0600), 0);
    EXPECT_EQ(LoadPictureFile(Path("pipe.bmp"), p).hr, CTL_E_PERMISSIONDENIED);   // refused, not waited on
    // An empty name gives the empty picture.
    ComPtr<IPictureDisp> none = LoadPicture(u"");
    // Starts at -1 so that PICTYPE_NONE has to be written by the call.
    std::int16_t type = -1;
    none.As<IPicture>()->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_NONE);
}

// The picture keeps the file it came from: after a trip through the stream, SaveAsFile must return
// the same bytes, not a newly encoded image.
TEST(StdPictureStream, RoundTripsTheFileBytes)
{
    for (const Bytes& file : {MakeBmp8(), MakePng(true), MakeGif(), MakeIco(), MakeEmf(), MakeWmf()}) {
        ComPtr<IPicture> p = Load(file);
        ComPtr<IStream> s = CreateMemoryStream();
        ASSERT_EQ(OleSaveToStream(p.As<IPersistStream>().Get(), s.Get()), S_OK);
        // Saving leaves the position behind the last byte, so loading has to start from the
        // beginning again.
        s->Seek(0, STREAM_SEEK_SET, nullptr);
        ComPtr<IPicture> loaded;
        ASSERT_EQ(OleLoadFromStream(s.Get(), IID_IPicture, loaded.PutVoid()), S_OK);
        EXPECT_EQ(SizeOf(loaded.Get()), SizeOf(p.Get()));
        ComPtr<IStream> saved = CreateMemoryStream();
        std::int32_t size = 0;
        ASSERT_EQ(loaded->SaveAsFile(saved.Get(), true, &size), S_OK);
        ByteArray bytes;
        GetStreamBytes(saved.Get(), bytes);
        EXPECT_EQ(bytes, file);
        // The size reported must be the number of bytes written, which here is the whole file.
        EXPECT_EQ(size, static_cast<std::int32_t>(file.size()));
    }
}

// Two objects are saved one after the other and read in the same order, so the first load must
// consume exactly its own bytes for the second to start in the right place.
TEST(StdPictureStream, EmptyPictureAndNoObjectRoundTrip)
{
    ComPtr<IStream> s = CreateMemoryStream();
    ASSERT_EQ(OleSaveToStream(CreateEmptyPicture().As<IPersistStream>().Get(), s.Get()), S_OK);
    ASSERT_EQ(OleSaveToStream(nullptr, s.Get()), S_OK);
    s->Seek(0, STREAM_SEEK_SET, nullptr);
    ComPtr<IPicture> empty, none;
    ASSERT_EQ(OleLoadFromStream(s.Get(), IID_IPicture, empty.PutVoid()), S_OK);
    std::int16_t type = -1;
    empty->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_NONE);
    // S_FALSE counts as success, so a caller has to check the pointer as well before using it.
    EXPECT_EQ(OleLoadFromStream(s.Get(), IID_IPicture, none.PutVoid()), S_FALSE);   // 16 zero bytes
    EXPECT_FALSE(none);
}

// Damages one field at a time in a valid stream. The class identifier takes 16 bytes; in the data
// after it, the type is at 2, the byte count at 4 and the file's bytes start at 8.
TEST(StdPictureStream, HostileStreamsAreRefused)
{
    ComPtr<IPicture> p = Load(MakePng());
    ComPtr<IStream> s = CreateMemoryStream();
    OleSaveToStream(p.As<IPersistStream>().Get(), s.Get());
    ByteArray good;
    GetStreamBytes(s.Get(), good);
    // Loads from a private copy of the bytes and checks that an object comes out exactly when the
    // code reports success.
    auto loadFrom = [](ByteArray bytes) {
        ComPtr<IStream> in = CreateMemoryStream(std::move(bytes));
        ComPtr<IPicture> out;
        HRESULT hr = OleLoadFromStream(in.Get(), IID_IPicture, out.PutVoid());
        EXPECT_EQ(SUCCEEDED(hr), static_cast<bool>(out));
        return hr;
    };
    // Tries each length short of the full one; a stream cut anywhere must fail and not give a
    // partial picture.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_TRUE(FAILED(loadFrom(ByteArray(good.begin(), good.begin() + static_cast<long>(n))))) << n;
    ByteArray b = good;
    // Little-endian 0x7FFFFFFF, the largest positive 32-bit count. It must end as a read error,
    // not as a picture.
    b[16 + 4] = 0xFF; b[16 + 5] = 0xFF; b[16 + 6] = 0xFF; b[16 + 7] = 0x7F;   // byte count beyond the stream
    EXPECT_EQ(loadFrom(b), STG_E_READFAULT);
    b = good;
    // The bytes are still a valid PNG, which loads as a bitmap, so only the comparison with the
    // stored type can catch this.
    b[16 + 2] = PICTYPE_ICON;   // the type does not match the bytes
    EXPECT_EQ(loadFrom(b), STG_E_DOCFILECORRUPT);
    b = good;
    // Replaces the first byte of the PNG signature, so the format is no longer recognised although
    // type and count are intact.
    b[16 + 8] = 'X';            // the bytes are no picture
    EXPECT_EQ(loadFrom(b), CTL_E_INVALIDPICTURE);
    b = good;
    // The exclusive or always changes the byte, whatever the identifier begins with.
    b[0] ^= 0x55;               // a class that is not the platform's
    EXPECT_EQ(loadFrom(b), REGDB_E_CLASSNOTREG);
}

// The width is found by its lower-case name and read as 106, the HIMETRIC width of 4 pixels, the
// same value get_Width gives.
TEST(StdPicture, DispatchFaceGivesTypeAndSize)
{
    ComPtr<IPictureDisp> p = Load(MakePng()).As<IPictureDisp>();
    std::vector<DISPID> ids;
    ASSERT_EQ(p->GetIDsOfNames(GUID_NULL, {u"width"}, 0, ids), S_OK);
    Variant width, handle;
    DispParams none;
    ASSERT_EQ(p->Invoke(ids[0], GUID_NULL, 0, DISPATCH_PROPERTYGET, none, &width, nullptr, nullptr), S_OK);
    EXPECT_EQ(width.lVal(), 106);
    ASSERT_EQ(p->Invoke(DISPID_PICT_HANDLE, GUID_NULL, 0, DISPATCH_PROPERTYGET, none, &handle, nullptr, nullptr), S_OK);
    EXPECT_NE(handle.lVal(), 0);
    Variant v(std::int32_t(5));
    DispParams put{{&v}};
    // The same property was just read, so the refusal comes from the attempt to write it: the size
    // belongs to the picture and cannot be set.
    EXPECT_EQ(p->Invoke(DISPID_PICT_WIDTH, GUID_NULL, 0, DISPATCH_PROPERTYPUT, put, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

} // namespace
