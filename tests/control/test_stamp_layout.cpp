// The seal's layout arithmetic and the BMP headers, as fixed numbers.
#include "control/bmp_file_image.h"
#include "control/stamp_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using impresk::BmpFileImage;
using impresk::Rect;
using impresk::StampField;

// Checks the seal's pixel arithmetic and the BMP size and header rules without creating a control
// or a window. The larger rules are tables: a struct holds the input and the expected result, and
// a parameterized suite runs one test for each entry that INSTANTIATE_TEST_SUITE_P supplies. Edge
// cases that fit no table are plain tests beside it. The tests share no state and can run in any
// order.
struct PixelCase {
    std::int64_t himetric;
    int dpi;
    int pixels;
};

class HimetricPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(HimetricPixels, RoundToNearestPixelAndStayInRange)
{
    const PixelCase& c = GetParam();
    EXPECT_EQ(impresk::HimetricToPixels(c.himetric, c.dpi), c.pixels);
}

// An inch is 2540 himetric, so 1500 at 96 dpi is 56.69 and gives 57, while 13 is 0.49 and gives 0.
// Negative lengths give 0 and huge ones stop at kMaxStampPixels. The int64 maximum is divided by
// 200 so that its product with 96 still fits in int64.
INSTANTIATE_TEST_SUITE_P(
    Table, HimetricPixels,
    ::testing::Values(PixelCase{1500, 96, 57}, PixelCase{3000, 96, 113}, PixelCase{50, 96, 2}, PixelCase{26, 96, 1},
                      PixelCase{13, 96, 0}, PixelCase{0, 96, 0}, PixelCase{2540, 96, 96}, PixelCase{2540, 120, 120},
                      PixelCase{-500, 96, 0}, PixelCase{std::numeric_limits<std::int32_t>::max(), 96, impresk::kMaxStampPixels},
                      PixelCase{std::numeric_limits<std::int64_t>::max() / 200, 96, impresk::kMaxStampPixels}));

// Casting a NaN or a double outside int's range to int is undefined in C++, so the conversion
// settles those cases itself: NaN gives 0, and anything too large gives the nearer limit. In range
// the fraction is cut towards zero, -12.7 to -12.
TEST(ContainerFloats, ConversionsToIntegersNeverLeaveTheRange)
{
    EXPECT_EQ(impresk::TruncateToInt32(2999.9), 2999);
    EXPECT_EQ(impresk::TruncateToInt32(-12.7), -12);
    EXPECT_EQ(impresk::TruncateToInt32(std::nan("")), 0);
    EXPECT_EQ(impresk::TruncateToInt32(1e30), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(impresk::TruncateToInt32(-1e30), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(impresk::TruncateToInt32(std::numeric_limits<double>::infinity()), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(impresk::RoundHalfUp(28.35), 28.0f);
    EXPECT_EQ(impresk::RoundHalfUp(28.5), 29.0f);
}

// Each side moves in by (pen + 1) / 2: a pen of 3 takes the right edge from 113 to 111, and a pen
// of 0 leaves the rectangle as it is.
TEST(FrameRect, InsetByHalfThePenRoundedUp)
{
    EXPECT_EQ(impresk::FrameRect(Rect{0, 0, 113, 113}, 2), (Rect{1, 1, 112, 112}));
    EXPECT_EQ(impresk::FrameRect(Rect{0, 0, 113, 113}, 3), (Rect{2, 2, 111, 111}));
    EXPECT_EQ(impresk::FrameRect(Rect{0, 0, 57, 57}, 0), (Rect{0, 0, 57, 57}));
}

// The rate is a percentage. For 200 by 57 the smaller side counts, and 57 * 20 / 100 = 11.4 is cut
// to 11.
TEST(CornerRadius, IsThatRateOfTheSmallerSide)
{
    EXPECT_EQ(impresk::CornerRadius(100, 100, 20), 20);
    EXPECT_EQ(impresk::CornerRadius(200, 57, 20), 11);
    EXPECT_EQ(impresk::CornerRadius(100, 100, 0), 0);
}

struct BandCase {
    int height;
    int type;
    std::vector<StampField> fields;
    std::vector<std::pair<int, int>> bounds;   // top, bottom of each band
    std::vector<int> dividers;
};

class Bands : public ::testing::TestWithParam<BandCase> {};

TEST_P(Bands, BoundsAndDividerLinesOfEachType)
{
    const BandCase& c = GetParam();
    const Rect r{0, 0, 113, c.height};
    auto bands = impresk::StampBands(r, c.type);
    ASSERT_EQ(bands.size(), c.fields.size());
    std::vector<int> dividers;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].field, c.fields[i]);
        EXPECT_EQ(bands[i].rect.left, 0);
        EXPECT_EQ(bands[i].rect.right, 113);
        EXPECT_EQ(bands[i].rect.top, c.bounds[i].first);
        EXPECT_EQ(bands[i].rect.bottom, c.bounds[i].second);
        if (bands[i].dividerBelow) dividers.push_back(bands[i].rect.bottom);
    }
    EXPECT_EQ(dividers, c.dividers);
}

// The type is a code, not a set of bits: 3 is the name alone, 7 all three fields. With three bands
// the outer two are equal and the middle takes the rest, 42 + 29 + 42 = 113. With two, the odd
// pixel goes to the lower one, 56 + 57.
INSTANTIATE_TEST_SUITE_P(
    Types, Bands,
    ::testing::Values(
        BandCase{113, 7, {StampField::Caption, StampField::Date, StampField::Name}, {{0, 42}, {42, 71}, {71, 113}}, {42, 71}},
        BandCase{57, 7, {StampField::Caption, StampField::Date, StampField::Name}, {{0, 21}, {21, 36}, {36, 57}}, {21, 36}},
        BandCase{113, 5, {StampField::Caption, StampField::Name}, {{0, 56}, {56, 113}}, {56}},
        BandCase{113, 4, {StampField::Caption, StampField::Date}, {{0, 56}, {56, 113}}, {56}},
        BandCase{113, 6, {StampField::Date, StampField::Name}, {{0, 56}, {56, 113}}, {56}},
        BandCase{113, 1, {StampField::Caption}, {{0, 113}}, {}},
        BandCase{113, 3, {StampField::Name}, {{0, 113}}, {}},
        BandCase{113, 0, {}, {}, {}},
        BandCase{113, 8, {}, {}, {}},
        BandCase{113, -1, {}, {}, {}}));

TEST(Bands, WholeRectangleTypesUseTheFrameRegionItself)
{
    for (int type : {1, 2, 3}) EXPECT_TRUE(impresk::StampBands(Rect{0, 0, 57, 57}, type).at(0).wholeRect);
    for (const auto& b : impresk::StampBands(Rect{0, 0, 57, 57}, 7)) EXPECT_FALSE(b.wholeRect);
}

TEST(Bands, HugeRectanglesDoNotOverflow)
{
    // Multiplying this height in int would overflow, and a wrapped edge would show as a negative
    // or out-of-order bottom.
    const Rect r{0, 0, 10, std::numeric_limits<int>::max()};
    auto bands = impresk::StampBands(r, 7);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_GT(bands[0].rect.bottom, 0);
    EXPECT_LT(bands[0].rect.bottom, bands[1].rect.bottom);
}

struct BmpSizeCase {
    int width;
    int height;
    std::size_t stride;
    std::size_t image;
    std::size_t file;
};

class BmpSizes : public ::testing::TestWithParam<BmpSizeCase> {};

// Rows hold three bytes a pixel, padded to a multiple of four: 113 * 3 = 339 becomes 340, times
// 113 rows is 38420, plus 54 header bytes 38474.
TEST_P(BmpSizes, StrideImageAndFileSize)
{
    const BmpSizeCase& c = GetParam();
    EXPECT_EQ(BmpFileImage::RowStride(c.width), c.stride);
    ASSERT_EQ(BmpFileImage::ImageSize(c.width, c.height), c.image);
    EXPECT_EQ(BmpFileImage::kHeadersSize + c.image, c.file);
}

INSTANTIATE_TEST_SUITE_P(Table, BmpSizes,
                         ::testing::Values(BmpSizeCase{113, 113, 340, 38420, 38474}, BmpSizeCase{57, 57, 172, 9804, 9858},
                                           BmpSizeCase{1, 1, 4, 4, 58}, BmpSizeCase{0, 0, 0, 0, 54}));

// 32767 pixels make a stride of 98304, and 32767 such rows are 3221127168 bytes, more than a
// signed 32-bit size can hold.
TEST(BmpSizes, TooLargeOrNegativeGivesNoSize)
{
    EXPECT_FALSE(BmpFileImage::ImageSize(32767, 32767));
    EXPECT_FALSE(BmpFileImage::ImageSize(-1, 10));
    EXPECT_FALSE(BmpFileImage::ImageSize(10, -1));
}

TEST(BmpHeaders, BytesOfA113PixelSeal)
{
    // Filled with 0xAA so that a byte WriteHeaders leaves unwritten shows as a difference, even
    // where zero is expected.
    std::vector<std::uint8_t> h(BmpFileImage::kHeadersSize, 0xAA);
    BmpFileImage::WriteHeaders(h, 113, 113);
    const std::vector<std::uint8_t> expected = {
        'B', 'M', 0x4A, 0x96, 0x00, 0x00, 0, 0, 0, 0, 54, 0, 0, 0,   // file header: size 38474, offset 54
        40, 0, 0, 0, 113, 0, 0, 0, 113, 0, 0, 0, 1, 0, 24, 0,        // size, width, height, planes, bits
        0, 0, 0, 0, 0x14, 0x96, 0x00, 0x00,                          // compression, image size 38420
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(h, expected);
}

} // namespace
