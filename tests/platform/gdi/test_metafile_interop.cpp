// Opens a metafile this layer writes in LibreOffice (headless conversion to PNG) and compares
// its ink with the raster back end's picture of the same drawing.
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>
#include <png.h>

#include "gdi_test_support.h"
#include "platform/gdi/metafile_surface.h"
#include "platform/gdi/raster_surface.h"
#include "platform/text/utf.h"
#include "tests/support/run_program.h"

namespace zm::gdi {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;   // composited over white
    bool Ink(int x, int y) const
    {
        const std::uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return p[0] + p[1] + p[2] < 3 * 200;
    }
};

std::optional<Picture> ReadPng(const fs::path& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Picture pic;
    pic.width = int(image.width);
    pic.height = int(image.height);
    pic.rgb.resize(PNG_IMAGE_SIZE(image));
    png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, pic.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return pic;
}

LogFont Gothic(int height)
{
    LogFont lf;
    lf.height = height;
    lf.faceName = u"ＭＳ Ｐゴシック";
    lf.charSet = kShiftJisCharset;
    return lf;
}

// A seal-like drawing: a thick round frame, a band of text clipped to it, two divider lines.
void Draw(Surface& s)
{
    s.SetBackgroundMode(BackgroundMode::Transparent);
    s.SetTextColor(0);
    s.SelectPen(Pen{PenStyle::Solid, 6, 0});
    const Rect f{3, 3, 197, 197};
    s.Arc(f, Point{f.left, f.top}, Point{f.left, f.top});
    Region frame = Region::Ellipse(f);
    s.SelectClipRegion(&frame);
    // Longer than the seal is wide: only the clip keeps them inside the frame.
    s.MoveTo(Point{-40, 75});
    s.LineTo(Point{240, 75});
    s.MoveTo(Point{-40, 125});
    s.LineTo(Point{240, 125});
    FontHandle prev = s.SelectFont(CreateFontIndirect(Gothic(-40)));
    Rect band{40, 78, 160, 122};
    s.DrawText(u"承認済", band, text_format::kSingleLine | text_format::kVCenter);
    s.SelectFont(prev);
    s.SelectClipRegion(nullptr);
}

TEST(MetafileInterop, LibreOfficeDrawsTheSameInkAsTheRaster)
{
    auto soffice = zmtest::FindOffice();
    if (!soffice)
        GTEST_SKIP() << "soffice is not installed";
    const fs::path dir = fs::temp_directory_path() / ("zm_gdi_interop_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path emf = dir / "seal.emf";

    const Rect frame{0, 0, 200 * 2540 / 96, 200 * 2540 / 96};
    auto mf = CreateMetafileSurface(text::FromUtf8(emf.string()), nullptr, &frame, u"Perlinde\0\0");
    ASSERT_NE(mf, nullptr);
    Draw(*mf);
    ASSERT_TRUE(mf->Close());

    auto raster = testing::WhiteRaster(200, 200);
    Draw(*raster);
    Rect rasterBox{200, 200, -1, -1};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (testing::IsInk(raster->GetPixel(x, y))) {
                rasterBox.left = std::min(rasterBox.left, x), rasterBox.right = std::max(rasterBox.right, x + 1);
                rasterBox.top = std::min(rasterBox.top, y), rasterBox.bottom = std::max(rasterBox.bottom, y + 1);
            }
    ASSERT_FALSE(rasterBox.IsEmpty());
    const double rasterInk =
        testing::CountInk(*raster, rasterBox) / double(rasterBox.Width()) / double(rasterBox.Height());

    const bool converted =
        zmtest::RunProgram(zmtest::OfficeConvertArgs(*soffice, dir / "profile", "png", dir, emf), std::chrono::minutes(3))
            .exitCode == 0;
    ASSERT_TRUE(converted) << "LibreOffice failed to convert the metafile";
    auto png = ReadPng(dir / "seal.png");
    ASSERT_TRUE(png) << "LibreOffice wrote no readable PNG";
    ASSERT_GT(png->width, 20);
    ASSERT_GT(png->height, 20);

    long long ink = 0;
    int minX = png->width, maxX = -1, minY = png->height, maxY = -1;
    for (int y = 0; y < png->height; ++y)
        for (int x = 0; x < png->width; ++x)
            if (png->Ink(x, y)) {
                ++ink;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GT(ink, 0) << "LibreOffice drew nothing";
    // LibreOffice places the picture on a page; compare inside the inked box of each.
    const int boxW = maxX - minX + 1, boxH = maxY - minY + 1;
    const double officeInk = ink / double(boxW) / double(boxH);
    RecordProperty("raster_ink", std::to_string(rasterInk));
    RecordProperty("office_ink", std::to_string(officeInk));
    std::cout << "ink coverage: raster " << rasterInk << " in " << rasterBox.Width() << "x" << rasterBox.Height()
              << ", LibreOffice " << officeInk << " in " << boxW << "x" << boxH << "\n";
    // Same size on the page (both at 96 dpi, within a few pixels of pen and rounding; the
    // divider lines would widen it if the frame clip were lost), and the coverage agrees
    // within a third.
    EXPECT_NEAR(boxW, rasterBox.Width(), 12);
    EXPECT_NEAR(boxH, rasterBox.Height(), 12);
    EXPECT_NEAR(officeInk, rasterInk, rasterInk / 3);
    // The middle band holds the text: ink there, between the divider lines.
    long long midInk = 0;
    for (int y = minY + boxH * 42 / 100; y < minY + boxH * 58 / 100; ++y)
        for (int x = minX + boxW * 25 / 100; x < minX + boxW * 75 / 100; ++x)
            midInk += png->Ink(x, y);
    EXPECT_GT(midInk, 0) << "no text in LibreOffice's picture";
    // Kept after a failure, to look at.
    if (!HasFailure())
        fs::remove_all(dir);
}

// A filled square with a square hole: LibreOffice must take the brush, the fill mode and the
// null pen from the records as the player does.
TEST(MetafileInterop, LibreOfficeFillsPolygonsWithTheirHoles)
{
    auto soffice = zmtest::FindOffice();
    if (!soffice)
        GTEST_SKIP() << "soffice is not installed";
    const fs::path dir = fs::temp_directory_path() / ("zm_gdi_polygon_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path emf = dir / "holed.emf";
    const Rect frame{0, 0, 200 * 2540 / 96, 200 * 2540 / 96};
    auto mf = CreateMetafileSurface(text::FromUtf8(emf.string()), nullptr, &frame, u"");
    ASSERT_NE(mf, nullptr);
    mf->SelectPen(Pen{PenStyle::Null, 1, 0});
    mf->Polygon({{{20, 20}, {180, 20}, {180, 180}, {20, 180}}, {{70, 70}, {130, 70}, {130, 130}, {70, 130}}}, Rgb(0, 0, 0),
                PolyFillMode::Alternate);
    ASSERT_TRUE(mf->Close());
    ASSERT_EQ(zmtest::RunProgram(zmtest::OfficeConvertArgs(*soffice, dir / "profile", "png", dir, emf),
                                 std::chrono::minutes(3)).exitCode, 0);
    auto png = ReadPng(dir / "holed.png");
    ASSERT_TRUE(png);
    long long ink = 0;
    int minX = png->width, maxX = -1, minY = png->height, maxY = -1;
    for (int y = 0; y < png->height; ++y)
        for (int x = 0; x < png->width; ++x)
            if (png->Ink(x, y)) {
                ++ink;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GT(ink, 0) << "LibreOffice drew nothing";
    const int boxW = maxX - minX + 1, boxH = maxY - minY + 1;
    EXPECT_NEAR(boxW, 160, 8);
    EXPECT_NEAR(boxH, 160, 8);
    // (160² - 60²) / 160² of the box is ink, and the middle is the hole.
    EXPECT_NEAR(ink / double(boxW) / double(boxH), 0.86, 0.06);
    EXPECT_FALSE(png->Ink(minX + boxW / 2, minY + boxH / 2));
    if (!HasFailure())
        fs::remove_all(dir);
}

} // namespace
} // namespace zm::gdi
