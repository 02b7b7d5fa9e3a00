// The seal as BMP, PNG and enhanced-metafile bytes and files.
#include "control_fixture.h"

#include "control/memory_png_codec.h"
#include "control/bmp_file_image.h"

#include "platform/gdi/metafile.h"
#include "platform/text/utf.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// The offset is not checked, so four bytes must be there from it on. Each byte is widened to 32
// bits before its shift, because the top byte moved up by 24 could overflow a signed int.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// PNG stores its numbers with the high byte first, unlike BMP and EMF, so chunk lengths and IHDR
// fields are read here and not through Le32.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           std::uint32_t(b[at + 3]);
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// The chunks of a PNG file after its signature; empty when the signature or a length is wrong.
std::vector<Chunk> WalkPng(const std::vector<std::uint8_t>& png)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return chunks;
    std::size_t at = 8;
    // An empty chunk takes 12 bytes: length, type and CRC, four each. The CRC is stepped over and
    // not compared.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = Be32(png, at);
        if (at + 12 + length > png.size()) return {};
        chunks.push_back({std::string(png.begin() + std::ptrdiff_t(at + 4), png.begin() + std::ptrdiff_t(at + 8)),
                          std::vector<std::uint8_t>(png.begin() + std::ptrdiff_t(at + 8),
                                                    png.begin() + std::ptrdiff_t(at + 8 + length))});
        at += 12 + length;
    }
    // One to eleven stray bytes after the last whole chunk end the loop short of the size, and the
    // file then counts as damaged.
    return at == png.size() ? chunks : std::vector<Chunk>{};
}

// RGB rows, top row first.
std::vector<std::uint8_t> DecodePng(const std::vector<std::uint8_t>& png, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure the width and height keep what the caller put in them, so callers start them at
    // 0.
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    // The format must be chosen between the two read calls: PNG_IMAGE_SIZE depends on it, and the
    // second call converts to it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which is the layout BmpToRgb builds, so
    // the two results can be compared directly.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    return rgb;
}

// The BMP's pixels as RGB rows, top row first.
std::vector<std::uint8_t> BmpToRgb(const std::vector<std::uint8_t>& bmp)
{
    // A positive height means that the rows are stored bottom-up, and the loop below counts on
    // that.
    const int width = int(Le32(bmp, 18)), height = int(Le32(bmp, 22));
    const std::size_t stride = impresk::BmpFileImage::RowStride(width);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y) {
        // Pixels start after a 14-byte file header and a 40-byte info header. With 76 rows, row 0
        // of the result is stored row 75.
        const std::uint8_t* row = bmp.data() + 54 + std::size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            // BMP keeps blue, green, red, so the bytes are taken in reverse. Padding at the end of
            // a row is never reached, because x stops at the width.
            rgb.push_back(row[3 * x + 2]);
            rgb.push_back(row[3 * x + 1]);
            rgb.push_back(row[3 * x]);
        }
    }
    return rgb;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    // A file that cannot be opened reads as an empty vector. Binary mode keeps line-end bytes as
    // they are.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool Contains(const std::vector<std::uint8_t>& bytes, std::u16string_view text)
{
    // The needle is the text as UTF-16 with the low byte first and no terminator, so it also
    // matches inside a longer string.
    std::vector<std::uint8_t> needle;
    for (char16_t c : text) {
        needle.push_back(std::uint8_t(c));
        needle.push_back(std::uint8_t(c >> 8));
    }
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

// Gives a test its own new folder, so that file names cannot clash between tests and leftovers can
// be counted.
struct Output : ControlTest {
    fs::path folder;
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X's, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "impresk-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        // The error code overload reports a failed removal without throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Expects success and a byte array even where no picture can be made; such a case shows as an
    // empty vector.
    std::vector<std::uint8_t> Data(ImpreskData format)
    {
        Variant v;
        EXPECT_EQ(ctl->GetStampData(format, &v), S_OK);
        EXPECT_EQ(v.vt(), VT_ARRAY | VT_UI1);
        return v.parray();
    }
    // Checks only the returned code. S_OK does not prove that a file exists, so tests of failing
    // writes look at the path afterwards.
    fs::path Write(ImpreskData format, const char* name)
    {
        fs::path p = folder / name;
        EXPECT_EQ(ctl->CreateStampDataFile(format, zm::text::FromUtf8(p.string())), S_OK);
        return p;
    }
};

// The extent is in HIMETRIC, 2540 to the inch. At 96 pixels an inch 3000 gives 113.4, so 113
// pixels, and 1500 gives 56.7, so 57.
struct SizeCase {
    float extent;
    int pixels;
    std::size_t fileSize;
};

class BmpOfExtent : public Output, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BmpOfExtent, HeadersAndSize)
{
    const SizeCase& c = GetParam();
    ctl->put_StampWidth(c.extent);
    ctl->put_StampHeight(c.extent);
    std::vector<std::uint8_t> bmp = Data(imkDataBmp);
    // This has to stop the test on a wrong size, since the reads below index straight into the
    // header.
    ASSERT_EQ(bmp.size(), c.fileSize);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le32(bmp, 2), c.fileSize);
    EXPECT_EQ(Le32(bmp, 10), 54u);
    EXPECT_EQ(Le32(bmp, 18), std::uint32_t(c.pixels));
    EXPECT_EQ(Le32(bmp, 22), std::uint32_t(c.pixels));
    // The image size field leaves out the 54 header bytes.
    EXPECT_EQ(Le32(bmp, 34), c.fileSize - 54);
}

// Rows are padded to a multiple of 4: 113 pixels need 339 bytes and take 340, so 54 + 113 * 340 =
// 38474. Likewise 57 pixels take 172, and 54 + 57 * 172 = 9858.
INSTANTIATE_TEST_SUITE_P(Extents, BmpOfExtent,
                         ::testing::Values(SizeCase{3000, 113, 38474}, SizeCase{1500, 57, 9858}));

TEST_F(Output, BmpShowsTheBackColourAroundTheSealAndIgnoresTheWatermark)
{
    // An OLE colour holds red in its lowest byte, so this value is blue 0x11, green 0x22 and red
    // 0x33.
    ctl->put_BackColor(0x00112233);
    // A fresh seal is 57 pixels square with rows of 172 bytes, so its last stored row is number 56
    // and starts at byte 9686.
    std::vector<std::uint8_t> plain = Data(imkDataBmp);
    // The top-left pixel is the first of the last stored row: blue, green, red.
    const std::size_t topLeft = 54 + 56 * 172;
    EXPECT_EQ(plain[topLeft], 0x11);
    EXPECT_EQ(plain[topLeft + 1], 0x22);
    EXPECT_EQ(plain[topLeft + 2], 0x33);
    ctl->put_Watermark(1);
    ctl->put_WatermarkText(u"SECRET");
    EXPECT_EQ(Data(imkDataBmp), plain);
    EXPECT_EQ(Data(imkDataWmf), plain);   // GetStampData gives a BMP for the metafile value
}

TEST_F(Output, PngHoldsOnlyItsThreeChunksAndTheBmpPixels)
{
    // Unequal sides make a swap of width and height show up.
    ctl->put_StampWidth(3000);
    ctl->put_StampHeight(2000);
    const std::vector<std::uint8_t> bmp = Data(imkDataBmp);
    const std::vector<std::uint8_t> png = Data(imkDataPng);
    std::vector<Chunk> chunks = WalkPng(png);
    // WalkPng answers a damaged file with no chunks, so this guards front() and back() below.
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    // More than one IDAT is accepted, but an ancillary chunk such as a gamma or text chunk fails
    // the test.
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i) EXPECT_EQ(chunks[i].type, "IDAT");
    const Chunk& ihdr = chunks.front();
    ASSERT_EQ(ihdr.data.size(), 13u);
    EXPECT_EQ(Be32(ihdr.data, 0), 113u);
    EXPECT_EQ(Be32(ihdr.data, 4), 76u);
    EXPECT_EQ(ihdr.data[8], 8);    // bit depth
    EXPECT_EQ(ihdr.data[9], 2);    // RGB
    EXPECT_EQ(ihdr.data[10], 0);
    EXPECT_EQ(ihdr.data[11], 0);
    EXPECT_EQ(ihdr.data[12], 0);   // not interlaced
    // Deflated at the fastest level (the zlib header's level bits are 0): a seal's flat
    // colours pack small without the default level's cost.
    ASSERT_GE(chunks[1].data.size(), 2u);
    // The level is the top two bits of the second zlib byte: 0x01 gives 0, while the common
    // default 0x9C would give 2.
    EXPECT_EQ(chunks[1].data[1] >> 6, 0);

    int w = 0, h = 0;
    EXPECT_EQ(DecodePng(png, w, h), BmpToRgb(bmp));
    EXPECT_EQ(w, 113);
    EXPECT_EQ(h, 76);
}

TEST_F(Output, IncompressibleSealIsWrittenWhole)
{
    // Noise at natural size over the whole seal, 112 pixels wide so that a PNG row (337 bytes)
    // is longer than a BMP row (336): the PNG cannot be smaller than the BMP.
    ctl->put_StampWidth(2962);
    // 2962 HIMETRIC is 111.95 pixels, which rounds to 112.
    ctl->put_StampHeight(2962);
    ctl->put_FrameShape(imkFrameNull);
    ctl->put_StampType(imkTypeNull);
    // The fixed seed gives the same noise in each run.
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(54 + *impresk::BmpFileImage::ImageSize(112, 112));
    impresk::BmpFileImage::WriteHeaders(noise, 112, 112);
    for (std::size_t i = 54; i < noise.size(); ++i) noise[i] = std::uint8_t(random());
    ComPtr<IPicture> picture;
    ASSERT_TRUE(LoadPictureFromBytes(noise, picture));
    ctl->put_BackgroundPictureMode(imkPictureClip);
    ctl->putref_BackgroundPicture(picture.As<IPictureDisp>().Get());
    const std::vector<std::uint8_t> bmp = Data(imkDataBmp);
    const fs::path file = Write(imkDataPng, "noise.png");
    const std::vector<std::uint8_t> png = ReadFile(file);
    // 112 rows of 337 bytes are 37744 before any chunk overhead, against 37632 bytes of BMP
    // pixels. A result buffer of the BMP's size would be too short.
    EXPECT_GT(png.size(), bmp.size());
    int w = 0, h = 0;
    EXPECT_EQ(DecodePng(png, w, h), BmpToRgb(bmp));
}

TEST_F(Output, FilesOfEachFormat)
{
    const std::vector<std::uint8_t> bmp = Data(imkDataBmp);
    EXPECT_EQ(ReadFile(Write(imkDataBmp, "a.bmp")), bmp);
    EXPECT_EQ(ReadFile(Write(ImpreskData(7), "b.bmp")), bmp);   // any other value is a BMP
    EXPECT_EQ(ReadFile(Write(imkDataPng, "c.png")), Data(imkDataPng));
    // A file written with the metafile value holds an enhanced metafile, whatever its extension,
    // while GetStampData answers the same value with a BMP.
    const std::vector<std::uint8_t> emf = ReadFile(Write(imkDataWmf, "d.wmf"));
    // 88 bytes is the smallest enhanced-metafile header, and it covers both fields read below.
    ASSERT_GE(emf.size(), 88u);
    EXPECT_EQ(Le32(emf, 0), 1u);            // EMR_HEADER
    EXPECT_EQ(Le32(emf, 40), 0x464D4520u);  // " EMF"
    // Nothing is left beside the files.
    int entries = 0;
    for (auto& e : fs::directory_iterator(folder)) entries += e.is_regular_file() ? 1 : 0;
    // A temporary file left by any of the four writes would raise this count.
    EXPECT_EQ(entries, 4);
}

TEST_F(Output, WritingAgainReplacesTheFile)
{
    const fs::path file = Write(imkDataBmp, "stamp.bmp");
    EXPECT_EQ(fs::file_size(file), 9858u);
    ctl->put_StampWidth(3000);
    ctl->put_StampHeight(3000);
    Write(imkDataBmp, "stamp.bmp");
    // Appending instead of replacing would give 9858 + 38474 = 48332 bytes.
    EXPECT_EQ(fs::file_size(file), 38474u);
}

TEST_F(Output, MetafileHeaderFacts)
{
    ctl->put_WatermarkApplication(u"App");
    ctl->put_WatermarkTitle(u"Title");
    std::optional<zm::gdi::Metafile> mf;
    ASSERT_TRUE(zm::gdi::Metafile::FromBytes(ReadFile(Write(imkDataWmf, "s.emf")), mf));
    // The length is given because the text has NULs inside: 3 + 1 + 5 + 2 = 11 units. Without it
    // the string would end after "App".
    EXPECT_EQ(mf->Description(), std::u16string(u"App\0Title\0\0", 11));
    // No frame given: the frame is the bounds of what was drawn, within the 57-pixel seal.
    const zm::gdi::Rect bounds = mf->Bounds();
    EXPECT_GE(bounds.left, 0);
    EXPECT_GE(bounds.top, 0);
    EXPECT_LE(bounds.right, 57);
    EXPECT_LE(bounds.bottom, 57);
    // 57 pixels are about 1508 HIMETRIC, so the upper limit leaves a little room for rounding and
    // the lower one rules out an almost empty drawing.
    EXPECT_GT(mf->WidthHimetric(), 1000);
    EXPECT_LE(mf->WidthHimetric(), 1520);
}

TEST_F(Output, WatermarkIsDrawnOnlyInTheMetafileAndOnlyWhenSet)
{
    ctl->put_WatermarkText(u"WMARK");
    ctl->putref_WatermarkFont(NewFont(6).Get());
    // Text and font are set, but the watermark switch is still at its default of 0.
    EXPECT_FALSE(Contains(ReadFile(Write(imkDataWmf, "off.emf")), u"WMARK"));
    ctl->put_Watermark(1);
    const std::vector<std::uint8_t> on = ReadFile(Write(imkDataWmf, "on.emf"));
    EXPECT_TRUE(Contains(on, u"WMARK"));
    // Title and application are not set in this test, so their defaults appear, joined by "@".
    EXPECT_TRUE(Contains(on, u"?@Zelmarc/COM Corvane"));
    ctl->putref_WatermarkFont(nullptr);   // without a font nothing is drawn
    EXPECT_FALSE(Contains(ReadFile(Write(imkDataWmf, "nofont.emf")), u"WMARK"));
}

TEST_F(Output, PictureUnderOnePixelGivesNoPngAndLeavesNoOldFile)
{
    const fs::path file = Write(imkDataPng, "stamp.png");
    ASSERT_TRUE(fs::exists(file));
    ctl->put_StampWidth(10);   // under one pixel
    // 10 HIMETRIC is 0.4 of a pixel and rounds to 0, which leaves a BMP of headers without pixels.
    EXPECT_EQ(Data(imkDataBmp).size(), 54u);
    EXPECT_TRUE(Data(imkDataPng).empty());
    EXPECT_FALSE(impresk::MemoryPngCodec::Instance().ErrorText().empty());
    Write(imkDataPng, "stamp.png");
    EXPECT_FALSE(fs::exists(file));   // the old picture must not pass for the new one
}

TEST_F(Output, HugeExtentGivesNoPictureAndNoFault)
{
    ctl->put_StampWidth(1e9f);
    ctl->put_StampHeight(1e9f);
    EXPECT_TRUE(Data(imkDataBmp).empty());
    EXPECT_TRUE(Data(imkDataPng).empty());
    // Write still expects S_OK here; the absent file is the only sign of the failure.
    EXPECT_FALSE(fs::exists(Write(imkDataBmp, "huge.bmp")));
}

TEST_F(Output, UnwritablePathWritesNothingAndAnswersSOk)
{
    // The parent folder does not exist, and the call is not expected to create it.
    const fs::path file = folder / "missing" / "stamp.bmp";
    EXPECT_EQ(ctl->CreateStampDataFile(imkDataBmp, zm::text::FromUtf8(file.string())), S_OK);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ctl->CreateStampDataFile(imkDataBmp, u""), S_OK);
}

TEST(PngCodec, RefusesWhatIsNoBottomUp24BitBitmap)
{
    auto& codec = impresk::MemoryPngCodec::Instance();
    EXPECT_TRUE(codec.EncodeDibToPng({}).empty());
    std::vector<std::uint8_t> header(54 + 16, 0);   // two rows of 8 bytes
    impresk::BmpFileImage::WriteHeaders(header, 2, 2);
    // The codec takes a packed bitmap, which starts at the info header, so the 14-byte file header
    // is cut off: 40 + 16 = 56 bytes remain.
    std::vector<std::uint8_t> packed(header.begin() + 14, header.end());
    // Encoding the full 56 bytes first shows that the refusal below comes from the one missing
    // byte.
    EXPECT_FALSE(codec.EncodeDibToPng(packed).empty()) << codec.ErrorText();
    packed.pop_back();   // one byte short of its rows
    EXPECT_TRUE(codec.EncodeDibToPng(packed).empty());
    EXPECT_FALSE(codec.ErrorText().empty());
}

} // namespace
