// The button faces: every number the toolbar and the stamp button ask for is a
// 16 x 16 bitmap of the right colour depth; a contact sheet of them all at 4x is
// written into the build for a look.
#include "addin/commandbars/face_bitmaps.h"
#include "platform/ole/picture_decoder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// The bit count of a BMP file's info header.
int BitCount(std::span<const std::uint8_t> bmp) { return bmp[28] | (bmp[29] << 8); }

TEST(Faces, EveryFaceIsA16By16BitmapOfItsColourDepth)
{
    // These three are stored with 4 bits a pixel, the others with 24.
    const std::set<int> sixteenColours{111, 113, 115};
    const std::set<int> wanted{100, 101, 102, 103, 104, 105, 111, 113, 115, 120, 121, 122, 123, 124, 125,
                               200, 201, 202, 300, 301, 302, 900};
    std::span<const int> numbers = FaceBitmapNumbers();
    // Compared as sets: a missing or an extra number fails, while the order of the list does not
    // matter.
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()), wanted);
    for (int n : wanted) {
        SCOPED_TRACE(n);
        std::span<const std::uint8_t> bmp = FaceBitmap(n);
        // 54 bytes are the 14-byte file header and the 40-byte info header. The check must come
        // first, since BitCount reads bytes 28 and 29 without looking at the size.
        ASSERT_GT(bmp.size(), 54u);
        DecodedRaster raster;
        ASSERT_TRUE(DecodeBmp(bmp, raster));
        EXPECT_EQ(raster.bitmap.Width(), 16);
        EXPECT_EQ(raster.bitmap.Height(), 16);
        EXPECT_EQ(BitCount(bmp), sixteenColours.count(n) ? 4 : 24);
    }
    EXPECT_TRUE(FaceBitmap(0).empty());
    // A number without a bitmap answers an empty span, not an error; callers have to test for it.
    EXPECT_TRUE(FaceBitmap(106).empty());
    EXPECT_TRUE(FaceBitmap(100, 32).empty());
}

TEST(Faces, TheStampFacesDifferFromEachOtherAndApprovalOnesAreGreen)
{
    std::set<std::vector<std::uint8_t>> seen;
    for (int n : FaceBitmapNumbers()) {
        std::span<const std::uint8_t> bmp = FaceBitmap(n);
        // insert answers false when the same bytes are already in the set, so two numbers sharing
        // one picture are caught here.
        EXPECT_TRUE(seen.insert({bmp.begin(), bmp.end()}).second) << n << " looks like another face";
    }
    // The approval face is the plain one's number plus 20: 100 goes with 120, up to 105 with 125.
    for (int kind = 0; kind < 6; ++kind) {
        DecodedRaster plain, approval;
        ASSERT_TRUE(DecodeBmp(FaceBitmap(100 + kind), plain));
        ASSERT_TRUE(DecodeBmp(FaceBitmap(120 + kind), approval));
        // The top-left corner shows the background: grey, and green for approval stamps.
        zm::gdi::ColorRef grey = plain.bitmap.GetPixel(0, 0), green = approval.bitmap.GetPixel(0, 0);
        // A ColorRef holds red in its lowest byte and green in the next. Equal values pass as
        // grey; blue is not compared.
        EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
        EXPECT_GT((green >> 8) & 0xFF, green & 0xFF);
    }
}

TEST(Faces, ContactSheetAtFourTimesIsWrittenIntoTheBuild)
{
    // A cell is 16 * 4 + 8 = 72 pixels, which leaves a margin of 4 around each face.
    constexpr int kScale = 4, kCell = 16 * kScale + 8, kColumns = 8;
    std::span<const int> numbers = FaceBitmapNumbers();
    // Rounded up so that a last row that is not full still gets its space: 22 faces give (22 + 7)
    // / 8 = 3 rows.
    int rows = static_cast<int>((numbers.size() + kColumns - 1) / kColumns);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCell, rows * kCell);
    // cairo asks for a flush before its pixels are touched directly, and for mark_dirty
    // afterwards.
    cairo_surface_flush(sheet);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(sheet));
    // cairo gives the stride in bytes; divided by 4 it counts 32-bit pixels, as the index below
    // needs.
    int stride = cairo_image_surface_get_stride(sheet) / 4;
    std::fill(pixels, pixels + stride * rows * kCell, 0xFFFFFFu);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        DecodedRaster raster;
        ASSERT_TRUE(DecodeBmp(FaceBitmap(numbers[i]), raster));
        // Face 9, for example, lies in column 1 and row 1, so it starts at 72 + 4 = 76 both ways.
        int ox = static_cast<int>(i % kColumns) * kCell + 4, oy = static_cast<int>(i / kColumns) * kCell + 4;
        for (int y = 0; y < 16 * kScale; ++y)
            for (int x = 0; x < 16 * kScale; ++x) {
                // The integer division repeats each source pixel in a 4 x 4 block, without
                // smoothing.
                zm::gdi::ColorRef c = raster.bitmap.GetPixel(x / kScale, y / kScale);
                // Red and blue change places: ColorRef has red lowest, cairo's RGB24 has it
                // highest, so 0x0000FF becomes 0xFF0000.
                pixels[(oy + y) * stride + ox + x] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
            }
    }
    cairo_surface_mark_dirty(sheet);
    std::filesystem::path out(ZMTEST_FACES_SHEET);
    std::filesystem::create_directories(out.parent_path());
    EXPECT_EQ(cairo_surface_write_to_png(sheet, out.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(sheet);
}

} // namespace
