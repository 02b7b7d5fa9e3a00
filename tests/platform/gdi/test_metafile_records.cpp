// Metafiles as other programs write them: each case builds a small metafile by hand, plays it
// and compares the pixels with the same drawing made directly on a surface.
#include "platform/gdi/emf_format.h"
#include "platform/gdi/metafile.h"

#include <functional>

#include <gtest/gtest.h>

#include "gdi_test_support.h"

namespace zm::gdi {
namespace {

using emf::RecordWriter;
using Records = std::vector<std::vector<std::uint8_t>>;

// Frame side in pixels. The coordinates in the cases below are chosen to stay within it.
constexpr int kSide = 40;
constexpr ColorRef kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255), kGreen = Rgb(0, 160, 0);

// A metafile of the records on a kSide x kSide pixel frame, one reference pixel a millimetre,
// so playing it into (0, 0, kSide, kSide) maps device units one to one.
std::vector<std::uint8_t> EmfBytes(const Records& records)
{
    RecordWriter h(emf::kHeader);
    // The bounds are inclusive, 0 to 39. The frame is in hundredths of a millimetre, so 40 * 100
    // is 40 mm.
    h.RectL(Rect{0, 0, kSide - 1, kSide - 1}).RectL(Rect{0, 0, kSide * 100, kSide * 100});
    // The third value is the file size, left zero until the records are in place. The record count
    // adds 2 for the header and EOF.
    h.U32(emf::kSignature).U32(0x10000).U32(0).U32(std::uint32_t(records.size() + 2)).U16(1).U16(0);
    // There is no description and no palette. A reference device of 1000 x 1000 pixels and 1000 x
    // 1000 mm gives the one pixel a millimetre.
    h.U32(0).U32(0).U32(0).I32(1000).I32(1000).I32(1000).I32(1000);
    std::vector<std::uint8_t> bytes = h.Finish();
    for (const auto& r : records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    RecordWriter eof(emf::kEof);
    // No palette entries, the offset where they would start, and the record's own size of 20
    // repeated as its last field.
    eof.U32(0).U32(16).U32(20);
    const auto end = eof.Finish();
    bytes.insert(bytes.end(), end.begin(), end.end());
    const std::uint32_t total = std::uint32_t(bytes.size());
    // The size field is at offset 48 of the header and covers all the bytes, EOF included.
    std::memcpy(bytes.data() + 48, &total, 4);
    return bytes;
}

// POLYLINE-like records: bounds, count, points (16- or 32-bit).
std::vector<std::uint8_t> Points(std::uint32_t type, std::vector<Point> pts, bool shortPoints)
{
    // The record head takes 8 bytes and the bounds 16, so the count is at offset 24 and the points
    // start at 28. The damaged cases further down rely on these offsets.
    RecordWriter w(type);
    w.RectL(Rect{}).U32(std::uint32_t(pts.size()));
    for (Point p : pts)
        shortPoints ? (void)w.U16(std::uint16_t(p.x)).U16(std::uint16_t(p.y)) : (void)w.I32(p.x).I32(p.y);
    return w.Finish();
}

// Several point lists in one record, with 16-bit coordinates. The number of lists is at offset 24,
// the total of points at 28, the count of each list from 32 on, and then come the points of all
// lists without a gap.
std::vector<std::uint8_t> PolyPoints(std::uint32_t type, std::vector<std::vector<Point>> lists)
{
    RecordWriter w(type);
    std::uint32_t total = 0;
    for (const auto& l : lists)
        total += std::uint32_t(l.size());
    w.RectL(Rect{}).U32(std::uint32_t(lists.size())).U32(total);
    for (const auto& l : lists)
        w.U32(std::uint32_t(l.size()));
    for (const auto& l : lists)
        for (Point p : l)
            w.U16(std::uint16_t(p.x)).U16(std::uint16_t(p.y));
    return w.Finish();
}

// A record of two signed values, as used for a position, an origin or an extent.
std::vector<std::uint8_t> Pair(std::uint32_t type, std::int32_t a, std::int32_t b)
{
    RecordWriter w(type);
    w.I32(a).I32(b);
    return w.Finish();
}

// A record of one value. A negative one, such as the -1 that restores one level back, is passed as
// its 32-bit pattern.
std::vector<std::uint8_t> One(std::uint32_t type, std::uint32_t v)
{
    RecordWriter w(type);
    w.U32(v);
    return w.Finish();
}

std::vector<std::uint8_t> ExtPen(std::uint32_t index, std::uint32_t style, std::int32_t width, ColorRef c,
                                 std::uint32_t brushStyle = emf::kBrushSolid)
{
    RecordWriter w(emf::kExtCreatePen);
    // The four zeros are the offsets and sizes of a pattern bitmap, which these pens do not have.
    w.U32(index).U32(0).U32(0).U32(0).U32(0);
    // The trailing zeros are the hatch and the number of custom dash entries.
    w.U32(style).I32(width).U32(brushStyle).U32(c).U32(0).U32(0);
    return w.Finish();
}

std::vector<std::uint8_t> SolidBrush(std::uint32_t index, ColorRef c)
{
    RecordWriter w(emf::kCreateBrushIndirect);
    // The index is what a later select record has to name; creating the brush does not select it.
    w.U32(index).U32(emf::kBrushSolid).U32(c).U32(0);
    return w.Finish();
}

// A bottom-up DIB of the given depth: header, colour table, rows of palette indexes (or BGR
// for 24 bits), each row padded to 4 bytes. Rows are given top first.
struct Dib {
    // The 40-byte header followed by the colour table, four bytes an entry.
    std::vector<std::uint8_t> info;
    // Pixel rows, the bottom one first.
    std::vector<std::uint8_t> bits;
};

Dib MakeDib(int bpp, const std::vector<ColorRef>& palette, const std::vector<std::vector<unsigned>>& rows)
{
    // The width is taken from the first row, so rows must not be empty and the other rows must be
    // at least as long.
    const int w = int(rows.front().size()), h = int(rows.size());
    // RecordWriter serves only to lay out the fields here; the type is a dummy and goes with the
    // record head below.
    RecordWriter info(0);
    info.U32(40).I32(w).I32(h).U16(1).U16(std::uint16_t(bpp)).U32(0).U32(0).I32(0).I32(0);
    info.U32(std::uint32_t(palette.size())).U32(0);
    for (ColorRef c : palette)
        info.U8(BlueOf(c)).U8(GreenOf(c)).U8(RedOf(c)).U8(0);
    std::vector<std::uint8_t> infoBytes = info.Finish();
    infoBytes.erase(infoBytes.begin(), infoBytes.begin() + 8);   // no record head
    // Bits a row rounded up to whole 32-bit words: 2 pixels of 24 bits are 48 bits, (48 + 31) / 32
    // is 2 words, so 8 bytes.
    const std::size_t stride = ((std::size_t(w) * bpp + 31) / 32) * 4;
    std::vector<std::uint8_t> bits(stride * h, 0);
    for (int y = 0; y < h; ++y) {
        // The rows come in top first but are stored bottom first, so row 0 goes to the end of the
        // buffer.
        std::uint8_t* row = bits.data() + std::size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const unsigned v = rows[y][x];
            // At 24 bits the values are colours and not palette indexes, and they are stored blue
            // first.
            if (bpp == 24) {
                row[x * 3] = BlueOf(v), row[x * 3 + 1] = GreenOf(v), row[x * 3 + 2] = RedOf(v);
                continue;
            }
            const std::size_t bit = std::size_t(x) * bpp;
            // The leftmost pixel takes the highest bits of its byte. At 4 bits, pixel 0 is shifted
            // by 4 and pixel 1 by 0; at 1 bit, pixel 8 opens the second byte with a shift of 7.
            // The index must fit in bpp bits, or it would spill into its neighbour.
            row[bit / 8] |= std::uint8_t(v << (8 - bpp - bit % 8));
        }
    }
    return Dib{std::move(infoBytes), std::move(bits)};
}

// BITBLT (stretch: STRETCHBLT) of the DIB to dest, source from its top-left.
std::vector<std::uint8_t> Blt(const Dib& dib, Rect dest, bool stretch, Size src = {})
{
    RecordWriter w(stretch ? emf::kStretchBlt : emf::kBitBlt);
    w.RectL(dest).I32(dest.left).I32(dest.top).I32(dest.Width()).I32(dest.Height()).U32(std::uint32_t(RasterOp::Copy));
    // The source origin is (0, 0), and the six floats are the identity transform.
    w.I32(0).I32(0).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(emf::kDibRgbColors);
    // Length of the fields before the bitmap: STRETCHBLT has two more than BITBLT, the source
    // width and height, which add 8 bytes. The header follows at once and the pixels come right
    // after it, so both offsets are counted from here.
    const std::uint32_t fixed = stretch ? 108 : 100;
    w.U32(fixed).U32(std::uint32_t(dib.info.size())).U32(fixed + std::uint32_t(dib.info.size()));
    w.U32(std::uint32_t(dib.bits.size()));
    // Without stretch the record has no room for a source size, and src is ignored.
    if (stretch)
        w.I32(src.cx).I32(src.cy);
    w.Bytes(dib.info.data(), dib.info.size()).Bytes(dib.bits.data(), dib.bits.size());
    return w.Finish();
}

std::vector<std::uint8_t> PatBlt(Rect dest, std::uint32_t rop)
{
    RecordWriter w(emf::kBitBlt);
    w.RectL(dest).I32(dest.left).I32(dest.top).I32(dest.Width()).I32(dest.Height()).U32(rop);
    // Zero offsets and sizes mean that the record carries no bitmap; the raster operation alone
    // decides what fills the rectangle.
    w.I32(0).I32(0).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    return w.Finish();
}

std::vector<std::uint8_t> StretchDib(const Dib& dib, Rect dest, Size src)
{
    RecordWriter w(emf::kStretchDiBits);
    // The destination size is not written next to its position: in this record it comes last among
    // the fixed fields, at offsets 72 and 76.
    w.RectL(dest).I32(dest.left).I32(dest.top).I32(0).I32(0).I32(src.cx).I32(src.cy);
    // The fixed fields take 80 bytes, so the bitmap header starts there and the pixels follow it.
    w.U32(80).U32(std::uint32_t(dib.info.size())).U32(80 + std::uint32_t(dib.info.size()));
    w.U32(std::uint32_t(dib.bits.size())).U32(emf::kDibRgbColors).U32(std::uint32_t(RasterOp::Copy));
    w.I32(dest.Width()).I32(dest.Height());
    w.Bytes(dib.info.data(), dib.info.size()).Bytes(dib.bits.data(), dib.bits.size());
    return w.Finish();
}

// Builds the expected picture pixel by pixel, without going through the DIB code. Rows are given
// top first, and the first one sets the width.
Bitmap Pixels(const std::vector<std::vector<ColorRef>>& rows)
{
    auto bm = Bitmap::Create(int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < bm->Height(); ++y)
        for (int x = 0; x < bm->Width(); ++x)
            bm->SetPixel(x, y, rows[y][x]);
    return std::move(*bm);
}

// Joins the points with single LineTo calls; there must be at least one point.
void Lines(Surface& s, std::vector<Point> pts)
{
    s.MoveTo(pts.front());
    for (std::size_t i = 1; i < pts.size(); ++i)
        s.LineTo(pts[i]);
}

// A 4 x 2 picture whose second row is the first one reversed, so that a flip in either direction
// changes it.
const Dib kFourColours = MakeDib(8, {kRed, kGreen, kBlue, 0x00FFFFFF}, {{0, 1, 2, 3}, {3, 2, 1, 0}});
// The same picture made without a DIB, for the expected side of the cases.
const Bitmap kFourColoursDrawn = Pixels({{kRed, kGreen, kBlue, 0x00FFFFFF}, {0x00FFFFFF, kBlue, kGreen, kRed}});

// Test names from the cases' names.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        // Characters other than letters and digits become underscores, so "low metric, y up" turns
        // into low_metric__y_up. Names in one suite must still differ after this.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    }
};

// Records to be played between header and EOF, and the direct calls that must give the same
// pixels.
struct RecordCase {
    const char* name;
    Records records;
    std::function<void(Surface&)> expected;
};

class MetafileRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(MetafileRecords, DrawLikeTheSameDrawingMadeDirectly)
{
    std::optional<Metafile> mf;
    // The case's records are wrapped in a header and EOF first, so a failure here means the
    // metafile was not even accepted.
    ASSERT_TRUE(Metafile::FromBytes(EmfBytes(GetParam().records), mf));
    auto played = testing::WhiteRaster(kSide, kSide);
    // Source frame and destination have the same size, so a difference in pixels comes from the
    // records and not from scaling.
    played->DrawMetafile(Rect{0, 0, kSide, kSide}, *mf);
    auto direct = testing::WhiteRaster(kSide, kSide);
    GetParam().expected(*direct);
    const Bitmap a = played->ToBitmap(), b = direct->ToBitmap();
    // Differences are counted, so that a failure gives one number and not a message for each
    // pixel.
    int differ = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            differ += a.GetPixel(x, y) != b.GetPixel(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(testing::CountInk(*direct, Rect{0, 0, kSide, kSide}), 0);   // the case draws something
}

// The expected points are worked out by hand. In the anisotropic case x 25 becomes 25 * 40 / 200 =
// 5 and y 25 becomes 25 * 40 / 100 = 10. With the moved origins 110 becomes 110 - 100 + 5 = 15. In
// the low metric case y 50 is 5 pixels above the viewport origin at 40, so 35, and y 300 is 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileRecords,
    ::testing::Values(
        RecordCase{"polyline16", {Points(emf::kPolyline16, {{5, 5}, {30, 5}, {30, 30}}, true)},
                   [](Surface& s) { Lines(s, {{5, 5}, {30, 5}, {30, 30}}); }},
        RecordCase{"polyline", {Points(emf::kPolyline, {{5, 35}, {35, 3}}, false)},
                   [](Surface& s) { Lines(s, {{5, 35}, {35, 3}}); }},
        RecordCase{"polypolyline16", {PolyPoints(emf::kPolyPolyline16, {{{2, 2}, {20, 2}}, {{2, 9}, {2, 30}, {9, 30}}})},
                   [](Surface& s) {
                       // Two separate lines: nothing may join the end of the first list to the
                       // start of the second.
                       Lines(s, {{2, 2}, {20, 2}});
                       Lines(s, {{2, 9}, {2, 30}, {9, 30}});
                   }},
        // The "to" forms go on from the current position and move it.
        RecordCase{"polylineto16 and lineto",
                   {Pair(emf::kMoveToEx, 4, 4), Points(emf::kPolylineTo16, {{20, 4}, {20, 20}}, true),
                    Pair(emf::kLineTo, 4, 20)},
                   [](Surface& s) { Lines(s, {{4, 4}, {20, 4}, {20, 20}, {4, 20}}); }},
        RecordCase{"polygon16 filled",
                   {SolidBrush(1, kBlue), One(emf::kSelectObject, 1),
                    Points(emf::kPolygon16, {{4, 4}, {34, 8}, {12, 34}}, true)},
                   [](Surface& s) { s.Polygon({{{4, 4}, {34, 8}, {12, 34}}}, kBlue, PolyFillMode::Alternate); }},
        RecordCase{"polygon filled",
                   {SolidBrush(1, kGreen), One(emf::kSelectObject, 1),
                    Points(emf::kPolygon, {{30, 2}, {38, 30}, {2, 20}}, false)},
                   [](Surface& s) { s.Polygon({{{30, 2}, {38, 30}, {2, 20}}}, kGreen, PolyFillMode::Alternate); }},
        // Control points on the chord: the curve is the straight line.
        RecordCase{"polybezier16 straight", {Points(emf::kPolyBezier16, {{5, 20}, {15, 20}, {25, 20}, {35, 20}}, true)},
                   [](Surface& s) { Lines(s, {{5, 20}, {35, 20}}); }},
        RecordCase{"polybezierto straight",
                   {Pair(emf::kMoveToEx, 8, 2), Points(emf::kPolyBezierTo, {{8, 12}, {8, 22}, {8, 32}}, false),
                    Pair(emf::kLineTo, 30, 32)},
                   [](Surface& s) { Lines(s, {{8, 2}, {8, 32}, {30, 32}}); }},
        // Logical (25, 25)-(150, 75) through a window of 200 x 100 onto a viewport of 40 x 40.
        RecordCase{"anisotropic extents",
                   {One(emf::kSetMapMode, emf::kMmAnisotropic), Pair(emf::kSetWindowExtEx, 200, 100),
                    Pair(emf::kSetViewportExtEx, 40, 40), Points(emf::kPolyline16, {{25, 25}, {150, 25}, {150, 75}}, true)},
                   [](Surface& s) { Lines(s, {{5, 10}, {30, 10}, {30, 30}}); }},
        // One scale both ways: the smaller, 40 / 100.
        RecordCase{"isotropic extents",
                   {One(emf::kSetMapMode, emf::kMmIsotropic), Pair(emf::kSetWindowExtEx, 100, 100),
                    Pair(emf::kSetViewportExtEx, 40, 80), Points(emf::kPolyline16, {{10, 50}, {90, 50}}, true)},
                   [](Surface& s) { Lines(s, {{4, 20}, {36, 20}}); }},
        // Extents are ignored in the unscaled mode; origins move.
        RecordCase{"origins in text mode",
                   {Pair(emf::kSetWindowExtEx, 1000, 1000), Pair(emf::kSetWindowOrgEx, 100, 100),
                    Pair(emf::kSetViewportOrgEx, 5, 5), Points(emf::kPolyline16, {{110, 110}, {130, 110}, {130, 125}}, true)},
                   [](Surface& s) { Lines(s, {{15, 15}, {35, 15}, {35, 30}}); }},
        // 0.1 mm units with y up, one reference pixel a millimetre.
        RecordCase{"low metric, y up",
                   {One(emf::kSetMapMode, emf::kMmLoMetric), Pair(emf::kSetViewportOrgEx, 0, 40),
                    Points(emf::kPolyline16, {{50, 50}, {300, 50}, {300, 300}}, true)},
                   [](Surface& s) { Lines(s, {{5, 35}, {30, 35}, {30, 10}}); }},
        // A save keeps the mapping; restoring one level back brings it back.
        RecordCase{"save and restore keep the mapping",
                   {One(emf::kSaveDc, 0), One(emf::kSetMapMode, emf::kMmAnisotropic), Pair(emf::kSetWindowExtEx, 2, 2),
                    Pair(emf::kSetViewportExtEx, 1, 1), Points(emf::kPolyline16, {{10, 10}, {60, 10}}, true),
                    One(emf::kRestoreDc, std::uint32_t(-1)), Points(emf::kPolyline16, {{10, 30}, {30, 30}}, true)},
                   [](Surface& s) {
                       // The window of 2 on a viewport of 1 halves the first line, 10 to 5 and 60
                       // to 30. The second is drawn after the restore and keeps its coordinates.
                       Lines(s, {{5, 5}, {30, 5}});
                       Lines(s, {{10, 30}, {30, 30}});
                   }},
        RecordCase{"geometric extended pen",
                   {ExtPen(1, emf::kPenGeometric, 3, kRed), One(emf::kSelectObject, 1),
                    Points(emf::kPolyline16, {{5, 5}, {30, 25}}, true)},
                   [](Surface& s) {
                       s.SelectPen(Pen{PenStyle::Solid, 3, kRed});
                       Lines(s, {{5, 5}, {30, 25}});
                   }},
        // A cosmetic pen is one pixel whatever its width says; a hollow or null one draws nothing.
        RecordCase{"cosmetic, hollow and null extended pens",
                   {ExtPen(1, 0, 7, kBlue), One(emf::kSelectObject, 1), Points(emf::kPolyline16, {{5, 5}, {30, 5}}, true),
                    ExtPen(2, emf::kPenGeometric, 5, kRed, emf::kBrushNull), One(emf::kSelectObject, 2),
                    Points(emf::kPolyline16, {{5, 20}, {30, 20}}, true), ExtPen(3, emf::kPenNull, 1, kRed),
                    One(emf::kSelectObject, 3), Points(emf::kPolyline16, {{5, 30}, {30, 30}}, true)},
                   [](Surface& s) {
                       // Only the blue line is expected, 1 wide although the record says 7. The
                       // two red pens must leave no pixel.
                       s.SelectPen(Pen{PenStyle::Solid, 1, kBlue});
                       Lines(s, {{5, 5}, {30, 5}});
                   }},
        RecordCase{"bitblt of an 8-bit dib", {Blt(kFourColours, Rect{3, 5, 7, 7}, false)},
                   [](Surface& s) { s.StretchBitmap(Rect{3, 5, 7, 7}, kFourColoursDrawn); }},
        RecordCase{"stretchblt of an 8-bit dib", {Blt(kFourColours, Rect{4, 4, 36, 20}, true, Size{4, 2})},
                   [](Surface& s) { s.StretchBitmap(Rect{4, 4, 36, 20}, kFourColoursDrawn); }},
        RecordCase{"bitblt of a 1-bit dib",
                   {Blt(MakeDib(1, {0, kRed}, {{1, 0, 1, 1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 1, 1, 1, 1, 0}}), Rect{2, 2, 11, 4}, false)},
                   [](Surface& s) {
                       // Nine pixels need a second byte in each row, which tests the step from one
                       // byte to the next.
                       s.StretchBitmap(Rect{2, 2, 11, 4}, Pixels({{kRed, 0, kRed, kRed, 0, 0, 0, 0, kRed},
                                                                  {0, kRed, 0, 0, kRed, kRed, kRed, kRed, 0}}));
                   }},
        RecordCase{"stretchdibits of a 4-bit dib",
                   {StretchDib(MakeDib(4, {kBlue, kGreen, kRed}, {{0, 1, 2}, {2, 2, 0}, {1, 0, 1}}), Rect{5, 5, 35, 35},
                               Size{3, 3})},
                   [](Surface& s) {
                       // Three pixels of 4 bits fill a byte and a half, so the last one stands
                       // alone in the high half of its byte.
                       s.StretchBitmap(Rect{5, 5, 35, 35},
                                       Pixels({{kBlue, kGreen, kRed}, {kRed, kRed, kBlue}, {kGreen, kBlue, kGreen}}));
                   }},
        RecordCase{"stretchdibits of a 24-bit dib",
                   {StretchDib(MakeDib(24, {}, {{kRed, kGreen}, {kBlue, 0}}), Rect{10, 10, 30, 30}, Size{2, 2})},
                   [](Surface& s) { s.StretchBitmap(Rect{10, 10, 30, 30}, Pixels({{kRed, kGreen}, {kBlue, 0}})); }},
        // Without a bitmap the brush or a fixed colour fills.
        RecordCase{"pattern and fixed-colour blits",
                   {SolidBrush(1, kGreen), One(emf::kSelectObject, 1), PatBlt(Rect{2, 2, 20, 20}, emf::kPatCopy),
                    PatBlt(Rect{20, 20, 38, 38}, emf::kBlackness), PatBlt(Rect{4, 4, 8, 8}, emf::kWhiteness)},
                   [](Surface& s) {
                       // The white square lies inside the green one, so the order of the fills
                       // matters.
                       s.FillRect(Rect{2, 2, 20, 20}, kGreen);
                       s.FillRect(Rect{20, 20, 38, 38}, 0);
                       s.FillRect(Rect{4, 4, 8, 8}, 0x00FFFFFF);
                   }}),
    CaseName{});

TEST(MetafileCurves, ABezierBendsThroughItsMiddleAndEndsOnItsEndPoints)
{
    // B(1/2) of (4,36) (4,4) (36,4) (36,36) is (20, 12).
    std::optional<Metafile> mf;
    // At the middle the four points weigh 1, 3, 3 and 1 eighths: x is (4 + 12 + 108 + 36) / 8 = 20
    // and y is (36 + 12 + 12 + 36) / 8 = 12.
    ASSERT_TRUE(Metafile::FromBytes(EmfBytes({Points(emf::kPolyBezier16, {{4, 36}, {4, 4}, {36, 4}, {36, 36}}, true)}), mf));
    auto s = testing::WhiteRaster(kSide, kSide);
    s->DrawMetafile(Rect{0, 0, kSide, kSide}, *mf);
    // The boxes are a few pixels wide, so the curve may be rounded either way without failing the
    // test.
    EXPECT_GT(testing::CountInk(*s, Rect{19, 11, 22, 14}), 0);
    EXPECT_GT(testing::CountInk(*s, Rect{3, 33, 6, 37}), 0);
    EXPECT_GT(testing::CountInk(*s, Rect{34, 33, 37, 37}), 0);
    EXPECT_EQ(testing::CountInk(*s, Rect{10, 30, 30, 38}), 0);   // nothing along the chord
}

// A damaged record is skipped whole; the good line after it still draws.
struct DamagedRecordCase {
    const char* name;
    // A complete record, head included, whose size field still leads to the record after it.
    std::vector<std::uint8_t> record;
};

// Returns a copy with the 32-bit value at offset at replaced. The offset counts from the start of
// the record, and four bytes must exist there.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> r, std::size_t at, std::uint32_t v)
{
    std::memcpy(r.data() + at, &v, 4);
    return r;
}

// Shortens the record and writes the new length into its size field. With the old length there,
// the reader would step past the start of the next record, and the damage would no longer stay
// inside this one.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> r, std::size_t size)
{
    r.resize(size);
    const std::uint32_t s = std::uint32_t(size);
    std::memcpy(r.data() + 4, &s, 4);
    return r;
}

// A record of 36 bytes: two 16-bit points after the count. A count of 3 would need 40. These three
// constants start from whole records and are initialised in order, after kFourColours.
const std::vector<std::uint8_t> kLine = Points(emf::kPolyline16, {{2, 2}, {30, 30}}, true);
// Drawn over the whole surface, so that any part of it that gets through is seen. The bitmap
// header's offset is at 84, its size at 88 and the size of the pixels at 96.
const std::vector<std::uint8_t> kBlt = Blt(kFourColours, Rect{0, 0, 40, 40}, true, Size{4, 2});
// The colour table has 4 entries and the pixels take 8 bytes, far less than the 300 colours or the
// width of 4000 that two cases claim.
const std::vector<std::uint8_t> kStretchDib = StretchDib(kFourColours, Rect{0, 0, 40, 40}, Size{4, 2});

class DamagedRecord : public ::testing::TestWithParam<DamagedRecordCase> {};

TEST_P(DamagedRecord, IsSkippedAndTheRestDraws)
{
    // This line stands at x 36, clear of what the damaged record would draw if it were played in
    // part.
    const std::vector<std::uint8_t> good = Points(emf::kPolyline16, {{36, 2}, {36, 38}}, true);
    std::optional<Metafile> mf;
    // The metafile as a whole must be accepted: the fault is inside one record and is met only in
    // playing.
    ASSERT_TRUE(Metafile::FromBytes(EmfBytes({GetParam().record, good}), mf));
    auto s = testing::WhiteRaster(kSide, kSide);
    s->DrawMetafile(Rect{0, 0, kSide, kSide}, *mf);
    // Columns 0 to 33 must stay white, which rules out a partly drawn record; columns 35 to 37
    // hold the good line.
    EXPECT_EQ(testing::CountInk(*s, Rect{0, 0, 34, kSide}), 0);
    EXPECT_GT(testing::CountInk(*s, Rect{35, 0, 38, kSide}), 0);
}

// Some values are chosen to overflow. A bitmap offset of 0xFFFFFFF0 plus the 56 bytes of header
// and colours wraps to 40 in 32 bits, and 0x40000000 list counts of 4 bytes wrap to 0, so a plain
// 32-bit sum would let both through. In the polyline case the counts become 3 + 2 against a total
// of 4. A Bezier needs one point and then three for each curve, so three points do not make one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecord,
    ::testing::Values(DamagedRecordCase{"point count past the record", Patched(kLine, 24, 3)},
                      DamagedRecordCase{"huge point count", Patched(kLine, 24, 0xFFFFFFFFu)},
                      DamagedRecordCase{"record cut before its points", Cut(kLine, 28)},
                      DamagedRecordCase{"record cut before its count", Cut(kLine, 24)},
                      DamagedRecordCase{"polyline counts above the total",
                                        Patched(PolyPoints(emf::kPolyPolyline16, {{{2, 2}, {9, 9}}, {{3, 3}, {8, 8}}}), 32, 3)},
                      DamagedRecordCase{"polyline list count past the record",
                                        Patched(PolyPoints(emf::kPolyPolyline16, {{{2, 2}, {9, 9}}}), 24, 0x40000000u)},
                      DamagedRecordCase{"bezier with a broken curve", Points(emf::kPolyBezier16, {{2, 2}, {9, 9}, {20, 20}}, true)},
                      DamagedRecordCase{"blit bitmap header outside", Patched(kBlt, 84, 0xFFFFFFF0u)},
                      DamagedRecordCase{"blit pixels outside", Patched(kBlt, 96, 0x7FFFFFFFu)},
                      DamagedRecordCase{"blit bitmap header too small", Patched(kBlt, 88, 8)},
                      DamagedRecordCase{"blit cut before its source size", Cut(kBlt, 100)},
                      DamagedRecordCase{"dib colour table past its header", Patched(kStretchDib, 80 + 32, 300)},
                      DamagedRecordCase{"dib wider than its pixels", Patched(kStretchDib, 80 + 4, 4000)},
                      DamagedRecordCase{"dib of palette indexes", Patched(kStretchDib, 64, 1)}),
    CaseName{});

} // namespace
} // namespace zm::gdi
