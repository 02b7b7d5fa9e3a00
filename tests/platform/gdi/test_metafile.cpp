/*
 * Records drawings into EMF metafiles and checks the bytes, the files and the playback. DrawSample
 * makes a fixed set of calls on a surface, Close ends the recording and returns a Metafile, and
 * WalkEmf splits its bytes into records whose fields are read at fixed offsets. The fixture gives
 * its tests a folder to write in and remove afterwards. Later tests damage recorded bytes, which
 * FromBytes must refuse with a description or the player must survive. The record counts expected
 * below follow from DrawSample, so a change there has to be carried into them.
 */
#include "platform/gdi/metafile_surface.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/fso/native_path.h"

#include <gtest/gtest.h>

#include "emf_walk.h"
#include "gdi_test_support.h"
#include "platform/gdi/raster_surface.h"
#include "platform/text/utf.h"

namespace zm::gdi {
namespace {

using testing::EmfRecord;
using testing::WalkEmf;

// Record types as they stand in the first four bytes of an EMF record.
constexpr std::uint32_t kHeader = 1, kEof = 14, kSelectObject = 37, kCreatePen = 38, kDeleteObject = 40,
                        kArc = 45, kLineTo = 54, kMoveTo = 27, kClip = 75, kStretch = 81, kFont = 82,
                        kText = 84;

// The height reaches the font record unchanged, so the records test looks for the same -14 that
// DrawSample passes.
LogFont Mincho(int height)
{
    LogFont lf;
    lf.height = height;
    lf.faceName = u"ＭＳ 明朝";
    lf.charSet = kShiftJisCharset;
    return lf;
}

// A small seal: round frame, a clipped band of text, a divider line.
void DrawSample(Surface& s)
{
    s.SetBackgroundMode(BackgroundMode::Transparent);
    s.SetTextColor(Rgb(255, 32, 0));
    Pen old = s.SelectPen(Pen{PenStyle::Solid, 2, Rgb(255, 32, 0)});
    // Equal start and end points make the arc run all the way round.
    s.Arc(Rect{1, 1, 56, 56}, Point{1, 1}, Point{1, 1});
    Region frame = Region::Ellipse(Rect{1, 1, 56, 56});
    s.SelectClipRegion(&frame);
    FontHandle prev = s.SelectFont(CreateFontIndirect(Mincho(-14)));
    Rect band{0, 0, 57, 28};
    s.DrawText(u"承認", band, text_format::kSingleLine | text_format::kVCenter | text_format::kLeft);
    s.MoveTo(Point{0, 28});
    s.LineTo(Point{57, 28});
    // The former font, clip and pen go back in, so that the sample's own objects are no longer
    // selected when the recording is closed.
    s.SelectFont(prev);
    s.SelectClipRegion(nullptr);
    s.SelectPen(old);
}

class MetafileFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder name, so different tests do not share files.
        m_dir = std::filesystem::temp_directory_path() /
                ("zm_gdi_emf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::u16string Path(const char* name) const { return text::FromUtf8((m_dir / name).string()); }
    static std::vector<std::uint8_t> Read(const std::u16string& p)
    {
        // A file that cannot be opened reads as an empty vector.
        std::ifstream in(text::ToUtf8(p), std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path m_dir;
};

TEST_F(MetafileFile, HeaderRecordsAndEofAreConsistent)
{
    // The explicit length keeps the embedded nulls: 8 letters, a null, 2 characters and a null
    // make 12. Without it the string would end after the first word.
    const std::u16string desc(u"Perlinde\0承認\0\0", 12);
    auto path = Path("seal.emf");
    auto mf = CreateMetafileSurface(path, nullptr, nullptr, desc);
    ASSERT_NE(mf, nullptr);
    DrawSample(*mf);
    auto result = mf->Close();
    ASSERT_TRUE(result.has_value());
    const auto bytes = Read(path);
    EXPECT_EQ(bytes, result->Bytes());

    auto recs = WalkEmf(bytes);
    ASSERT_GE(recs.size(), 3u);
    // In the header, offset 40 holds the signature, 48 the size of the whole file in bytes and 52
    // the number of records, with the header and EOF counted.
    const EmfRecord& h = recs.front();
    EXPECT_EQ(h.type, kHeader);
    EXPECT_EQ(h.U32(40), 0x464D4520u);
    EXPECT_EQ(h.U32(48), bytes.size());
    EXPECT_EQ(h.U32(52), recs.size());
    EXPECT_EQ(recs.back().type, kEof);
    EXPECT_EQ(result->Description(), desc);

    // Bounds: what was drawn (the frame ring with its pen), inclusive.
    const Rect b = result->Bounds();
    // The ellipse spans 1 to 56 and its pen is 2 wide, so the limits leave a little room for how
    // the pen's edge is rounded.
    EXPECT_LE(b.left, 1);
    EXPECT_LE(b.top, 1);
    EXPECT_GE(b.right, 55);
    EXPECT_GE(b.bottom, 55);
    EXPECT_LE(b.right, 57);
    // No frame given: it is the bounds in 0.01 mm.
    EXPECT_NEAR(result->Frame().right, (b.right + 1) * 2540 / 96, 30);
    EXPECT_EQ(h.U32(60), desc.size());   // description length
    EXPECT_EQ(h.U32(64), 108u);           // and offset, after the header
}

TEST_F(MetafileFile, ObjectsAreCreatedSelectedAndDeleted)
{
    // The path is empty here, so the records are read from the Metafile that Close returns and not
    // from a file.
    auto mf = CreateMetafileSurface(u"", nullptr, nullptr, u"");
    DrawSample(*mf);
    auto result = mf->Close();
    ASSERT_TRUE(result);
    // Indexes of the objects created and not yet deleted. An index may come back after its
    // deletion, but not before.
    std::set<std::uint32_t> live;
    int fonts = 0, texts = 0, arcs = 0, lines = 0, clips = 0;
    for (const auto& r : WalkEmf(result->Bytes())) {
        switch (r.type) {
        case kCreatePen:
        case kFont:
            EXPECT_TRUE(live.insert(r.U32(8)).second) << "object index reused while alive";
            if (r.type == kFont) {
                ++fonts;
                EXPECT_EQ(r.I32(12), -14);
                // The LOGFONT starts at offset 12 of the record; its character set is the byte at
                // 23 and its face name begins at 28, which is offset 40 of the record.
                EXPECT_EQ(r.bytes[12 + 23], kShiftJisCharset);
                std::u16string face;
                // The name is little-endian UTF-16 in a field of 32 units and ends at the first
                // unit whose two bytes are both zero.
                for (size_t i = 0; i < 32 && r.bytes[40 + i * 2] | r.bytes[41 + i * 2]; ++i)
                    face.push_back(char16_t(r.bytes[40 + i * 2] | (r.bytes[41 + i * 2] << 8)));
                EXPECT_EQ(face, u"ＭＳ 明朝");
            }
            break;
        case kSelectObject:
            // The high bit marks a stock object, which is selected without ever being created;
            // other indexes must be alive at this point.
            EXPECT_TRUE((r.U32(8) & 0x80000000u) || live.count(r.U32(8))) << r.U32(8);
            break;
        case kDeleteObject: EXPECT_EQ(live.erase(r.U32(8)), 1u); break;
        case kText: {
            ++texts;
            // Offset 44 holds the number of characters and 72 the place of the spacing array,
            // counted from the start of the record.
            const std::uint32_t n = r.U32(44), offDx = r.U32(72);
            EXPECT_EQ(n, 2u);
            EXPECT_EQ(r.U32(52) & 0x4u, 0x4u);   // clipped to the band
            long long sum = 0;
            for (std::uint32_t i = 0; i < n; ++i)
                sum += r.I32(offDx + i * 4);
            // The spacings add up to the width the font measures, so a player that follows them
            // keeps the text as wide as it was laid out.
            EXPECT_EQ(sum, CreateFontIndirect(Mincho(-14))->Measure(u"承認").cx);
            break;
        }
        case kArc: ++arcs; break;
        case kLineTo: ++lines; break;
        case kClip:
            // Offset 8 is the size of the region data and 12 the combine mode. The data starts at
            // 16, with its rectangle count 8 bytes in.
            ++clips;
            // Either a reset (copy mode, no region) or an intersection with the frame region.
            if (r.U32(8) != 0) {
                EXPECT_EQ(r.U32(12), 1u);
                EXPECT_EQ(r.U32(16 + 8), Region::Ellipse(Rect{1, 1, 56, 56}).Rects().size());
            } else {
                EXPECT_EQ(r.U32(12), 5u);
            }
            break;
        default: break;
        }
    }
    EXPECT_TRUE(live.empty()) << "objects left undeleted at EOF";
    EXPECT_EQ(fonts, 1);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(clips, 3);   // reset and frame region, then the reset that removes it
}

TEST_F(MetafileFile, GivenFrameIsStoredAndPicturesBecomeStretchDibits)
{
    const Rect frame{0, 0, 1500, 1500};
    auto mf = CreateMetafileSurface(u"", nullptr, &frame, u"");
    auto bm = Bitmap::Create(3, 2, Rgb(1, 2, 3));
    // The destination runs from 10 to 40 and from 10 to 30, which the record must hold as a size
    // of 30 x 20.
    mf->StretchBitmap(Rect{10, 10, 40, 30}, *bm);
    auto result = mf->Close();
    EXPECT_EQ(result->Frame(), frame);
    int stretches = 0;
    for (const auto& r : WalkEmf(result->Bytes()))
        if (r.type == kStretch) {
            ++stretches;
            EXPECT_EQ(r.I32(72), 30);   // cxDest
            EXPECT_EQ(r.I32(76), 20);   // cyDest
            // The bitmap header starts at 80 and takes 40 bytes. With no colour table at 24 bits,
            // the first pixel is at 120.
            EXPECT_EQ(r.I32(80 + 4), 3);
            EXPECT_EQ(r.I32(80 + 8), 2);
            EXPECT_EQ(r.bytes[120], 3);   // blue first
        }
    EXPECT_EQ(stretches, 1);
}

TEST_F(MetafileFile, PathThatCannotBeCreatedGivesNoSurfaceAndNoFile)
{
    // The folder is not created beforehand, so the file cannot be opened.
    auto path = Path("missing-folder/seal.emf");
    EXPECT_EQ(CreateMetafileSurface(path, nullptr, nullptr, u""), nullptr);
    EXPECT_FALSE(std::filesystem::exists(text::ToUtf8(path)));
}

TEST_F(MetafileFile, TheOldFileStaysWholeUntilTheNewOneIsComplete)
{
    auto path = Path("seal.emf");
    // The three bytes stand for an earlier picture; their count shows below whether drawing has
    // touched the file.
    std::ofstream(text::ToUtf8(path), std::ios::binary) << "old";
    auto mf = CreateMetafileSurface(fso::SystemPath(text::ToUtf8(path)), nullptr, nullptr, u"");
    ASSERT_TRUE(mf);
    DrawSample(*mf);
    EXPECT_EQ(Read(path).size(), 3u);   // not truncated while drawing
    ASSERT_TRUE(mf->Close());
    EXPECT_GT(WalkEmf(Read(path)).size(), 2u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);   // no temporary file left
}

TEST_F(MetafileFile, WritingTwiceReplacesTheFile)
{
    auto path = Path("twice.emf");
    // The second round records nothing and so gives a shorter file; any bytes left from the first
    // round would show up after it.
    for (int i = 0; i < 2; ++i) {
        auto mf = CreateMetafileSurface(path, nullptr, nullptr, u"");
        if (i == 0)
            DrawSample(*mf);
        ASSERT_TRUE(mf->Close());
    }
    EXPECT_EQ(WalkEmf(Read(path)).size(), 2u);   // header and EOF only
}

// One way to damage a good metafile. Zero means no change in cut and patchAt, so the case named
// empty keeps one byte.
struct DamagedCase {
    const char* name;
    size_t cut;              // keep this many bytes (0: keep all)
    size_t patchAt;          // patch a 32-bit value here (0: none)
    std::uint32_t value;
};

class DamagedMetafile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedMetafile, IsRefusedWithAReason)
{
    // A description of one character takes 2 bytes after the 108 of the header, padded to 112. The
    // first record after it therefore has its size field at 116, where the record size case
    // patches it.
    auto mf = CreateMetafileSurface(u"", nullptr, nullptr, u"x");
    DrawSample(*mf);
    std::vector<std::uint8_t> bytes = mf->Close()->Bytes();
    const auto& c = GetParam();
    if (c.cut)
        bytes.resize(c.cut);
    if (c.patchAt)
        std::memcpy(bytes.data() + c.patchAt, &c.value, 4);
    std::optional<Metafile> read;
    const ComResult r = Metafile::FromBytes(bytes, read);
    EXPECT_EQ(r.hr, CTL_E_INVALIDPICTURE);
    EXPECT_FALSE(read.has_value());
    EXPECT_FALSE(r.description.empty());
}

// Offsets 24 and 28 are the frame's left and top. Setting one to the lowest 32-bit integer makes
// right minus left, or bottom minus top, larger than a 32-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedMetafile,
                         ::testing::Values(DamagedCase{"empty", 1, 0, 0}, DamagedCase{"truncated", 200, 0, 0},
                                           DamagedCase{"signature", 0, 40, 0}, DamagedCase{"total", 0, 48, 0xFFFFFFF0u},
                                           DamagedCase{"header size", 0, 4, 0x7FFFFFFFu},
                                           DamagedCase{"record size", 0, 116, 3},
                                           // A frame whose width or height is no 32-bit number.
                                           DamagedCase{"frame width", 0, 24, 0x80000000u},
                                           DamagedCase{"frame height", 0, 28, 0x80000000u}),
                         [](const auto& info) {
                             // GoogleTest does not accept spaces in test names.
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

TEST(MetafilePlayback, DrawsScaledIntoTheDestination)
{
    const Rect frame{0, 0, 2540 * 40 / 96, 2540 * 40 / 96};   // 40 x 40 pixels
    auto mf = CreateMetafileSurface(u"", nullptr, &frame, u"");
    mf->MoveTo(Point{0, 20});
    mf->LineTo(Point{40, 20});
    mf->FillRect(Rect{0, 0, 10, 10}, Rgb(0, 0, 255));
    auto pic = mf->Close();
    auto s = testing::WhiteRaster(100, 100);
    // A point p lands on 10 + 2p: the line at y 20 is drawn at 50, and the square from 0 to 10
    // covers 10 to 30, which leaves (31, 31) white.
    s->DrawMetafile(Rect{10, 10, 90, 90}, *pic);   // twice the size
    EXPECT_TRUE(testing::IsInk(s->GetPixel(50, 50)));
    EXPECT_FALSE(testing::IsInk(s->GetPixel(50, 40)));
    EXPECT_EQ(s->GetPixel(20, 20), Rgb(0, 0, 255));
    EXPECT_EQ(s->GetPixel(31, 31), Rgb(255, 255, 255));
    // The metafile's own selections do not leak into the surface.
    EXPECT_EQ(s->SelectPen(Pen{}), Pen{});

    // Played into another metafile it is recorded again, scaled.
    auto outer = CreateMetafileSurface(u"", nullptr, nullptr, u"");
    // Here 40 pixels become 80, so the line's end (40, 20) is recorded as (80, 40).
    outer->DrawMetafile(Rect{0, 0, 80, 80}, *pic);
    auto again = outer->Close();
    int lineTos = 0;
    for (const auto& r : WalkEmf(again->Bytes()))
        if (r.type == kLineTo) {
            ++lineTos;
            EXPECT_EQ(r.I32(8), 80);
            EXPECT_EQ(r.I32(12), 40);
        }
    EXPECT_EQ(lineTos, 1);
}

// Metafiles come from picture files: damaged record contents must play without a fault.
TEST(MetafileBadInput, DamagedRecordsPlayWithoutFault)
{
    auto mf = CreateMetafileSurface(u"", nullptr, nullptr, u"x");
    DrawSample(*mf);
    mf->StretchBitmap(Rect{0, 0, 20, 20}, *Bitmap::Create(4, 4, Rgb(9, 9, 9)));
    const std::vector<std::uint8_t> good = mf->Close()->Bytes();
    // A fixed seed gives the same damage in each run, so a failing round can be repeated. The
    // unsigned arithmetic wraps by design.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    auto target = testing::WhiteRaster(64, 64);
    int played = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes = good;
        for (int k = 0; k < 8; ++k) {
            // The offset is rounded down to a multiple of four below, so a whole 32-bit field is
            // replaced, either by a pseudo-random value or by one of two extremes.
            const size_t at = 108 + next() % (bytes.size() - 108 - 20);   // keep header and EOF
            const std::uint32_t v = (next() & 1) ? next() : (next() % 2 ? 0xFFFFFFFFu : 0x7FFFFFFFu);
            std::memcpy(bytes.data() + (at & ~size_t(3)), &v, 4);
        }
        // Damage to a record's size can make FromBytes refuse the bytes; those rounds are not
        // played.
        if (std::optional<Metafile> damaged; Metafile::FromBytes(bytes, damaged)) {
            target->DrawMetafile(Rect{0, 0, 64, 64}, *damaged);
            ++played;
        }
    }
    // If each round were refused, the test would have played nothing and shown nothing.
    EXPECT_GT(played, 0);
}

TEST(MetafileBadInput, DrawingAfterCloseIsIgnored)
{
    auto mf = CreateMetafileSurface(u"", nullptr, nullptr, u"");
    auto first = mf->Close();
    ASSERT_TRUE(first);
    // Extreme coordinates would be plain to see in the bounds if they were still recorded.
    mf->MoveTo(Point{INT_MIN, INT_MIN});
    mf->LineTo(Point{INT_MAX, INT_MAX});
    EXPECT_FALSE(mf->Close());
    // Bounds are inclusive, so a right edge of -1 beside a left edge of 0 means nothing was drawn.
    EXPECT_EQ(first->Bounds(), (Rect{0, 0, -1, -1}));
}

} // namespace
} // namespace zm::gdi
