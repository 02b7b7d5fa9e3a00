/*
 * Decodes a device-independent bitmap, from its information header on, into a 24-bit raster and,
 * for icons, a mask of one byte per pixel. DecodeInfo reads header, colour masks and palette in
 * file order, checks where the pixels lie, makes the raster and then decodes run-length data or
 * plain rows. A failure travels up as false with its text in why, and the public functions turn
 * that into a status. MakeRasterWhy has to succeed before the first Put, which writes into the
 * raster without a check.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zm::gdi {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

// Little-endian reads that never pass the end: a read outside gives false.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> b) : m_b(b) {}
    std::size_t Size() const { return m_b.size(); }
    // Subtracts instead of adding, so a huge count cannot wrap round: with 10 bytes, offset 8 and
    // count 4, the test is 4 <= 2 and fails.
    bool Has(std::size_t offset, std::size_t count) const { return offset <= m_b.size() && count <= m_b.size() - offset; }
    // This and the reads below check nothing themselves; the caller must have tested the range
    // with Has or against the end.
    std::uint8_t U8(std::size_t o) const { return m_b[o]; }
    std::uint16_t U16(std::size_t o) const { return static_cast<std::uint16_t>(m_b[o] | (m_b[o + 1] << 8)); }
    std::uint32_t U32(std::size_t o) const
    {
        return std::uint32_t(m_b[o]) | (std::uint32_t(m_b[o + 1]) << 8) | (std::uint32_t(m_b[o + 2]) << 16) |
               (std::uint32_t(m_b[o + 3]) << 24);
    }
    const std::uint8_t* At(std::size_t o) const { return m_b.data() + o; }

private:
    std::span<const std::uint8_t> m_b;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Scales a bit field of a pixel to 8 bits.
struct Field {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Field(std::uint32_t m = 0) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    std::uint8_t Of(std::uint32_t pixel) const
    {
        // Without a mask the maximum below would be 0 and the division impossible.
        if (!mask)
            return 0;
        std::uint32_t v = (pixel & mask) >> shift;
        // Shifting 1u by 32 is undefined, so a mask of all 32 bits has its maximum written out.
        std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        // Adding half of max rounds to the nearest value. For the mask 0x7C00, shift is 10 and max
        // 31, so a field of 16 gives (4080 + 15) / 31 = 132 and a field of 31 gives 255.
        return static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
    }
};

void Put(DibImage& out, int x, int y, Rgb c)
{
    std::uint8_t* p = out.bitmap.Row(y) + 3 * static_cast<std::size_t>(x);
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

// Returns false so that a check can set the text and leave in one statement.
bool Fail(std::u16string& why, const char16_t* text)
{
    why = text;
    return false;
}

bool MakeRasterWhy(int width, int height, int maxSide, DibImage& out, std::u16string& why);

// RLE8 and RLE4 pixels; skipped pixels keep colour 0 of the palette.
bool DecodeRle(const Bytes& b, std::size_t offset, std::size_t end, bool four, int width, int height,
               const std::vector<Rgb>& palette, DibImage& out, std::u16string& why)
{
    if (palette.empty())
        return Fail(why, u"The compressed bitmap has no colour table.");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Put(out, x, y, palette[0]);
    // An index past the colour table takes entry 0 instead of reading outside it.
    auto colour = [&](unsigned index) { return index < palette.size() ? palette[index] : palette[0]; };
    int x = 0, row = 0;   // rows counted from the bottom
    std::size_t o = offset;
    // Each step takes two bytes. Data that stop without an end code still count as decoded, and
    // the pixels so far are kept.
    while (o + 2 <= end && row < height) {
        std::uint8_t count = b.U8(o), value = b.U8(o + 1);
        o += 2;
        if (count > 0) {
            // A run that passes the right edge is cut there; it does not go on in the next row.
            for (int i = 0; i < count && x < width; ++i, ++x) {
                // In RLE4 the two halves of value take turns, the high one first: count 5 with
                // value 0x12 gives the indices 1, 2, 1, 2, 1.
                unsigned index = four ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value;
                Put(out, x, height - 1 - row, colour(index));
            }
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (o + 2 > end)
                break;
            // A jump to the right and up by unsigned bytes, so it never goes back. One that leaves
            // the raster does no harm: the loop ends when row reaches height, and pixels at or
            // past width are not put.
            x += b.U8(o);
            row += b.U8(o + 1);
            o += 2;
        } else {
            // Here value counts pixels that are listed one by one, padded to an even number of
            // bytes. Five pixels in RLE4 take (5 + 1) / 2 = 3 bytes, padded to 4.
            std::size_t dataBytes = four ? (value + 1u) / 2 : value;
            std::size_t padded = (dataBytes + 1) & ~std::size_t(1);
            if (o + padded > end)
                return Fail(why, u"The compressed bitmap ends in the middle of a run.");
            for (int i = 0; i < value; ++i, ++x) {
                // Pixels past the edge are passed over but still counted, which keeps i in step
                // with the data.
                if (x >= width)
                    continue;
                std::uint8_t byte = b.U8(o + (four ? i / 2 : i));
                unsigned index = four ? (i % 2 == 0 ? byte >> 4 : byte & 0xF) : byte;
                Put(out, x, height - 1 - row, colour(index));
            }
            o += padded;
        }
    }
    return true;
}

// headerOffset: where the information header starts; pixelOffset: where the pixels start
// (0: right after the colour table).
bool DecodeInfo(const Bytes& b, std::size_t headerOffset, std::size_t pixelOffset, bool iconMask, int maxSide,
                DibImage& out, std::u16string& why)
{
    if (!b.Has(headerOffset, 4))
        return Fail(why, u"The bitmap header is cut short.");
    // The size tells the layouts apart: 12 bytes means 16-bit sides and palette entries of three
    // bytes, while 40 to 124 bytes means 32-bit sides, a compression and four-byte entries.
    std::uint32_t headerSize = b.U32(headerOffset);
    std::int64_t width = 0, height = 0;
    std::uint16_t planes = 1, bpp = 0;
    std::uint32_t compression = kBiRgb, colorsUsed = 0;
    std::size_t paletteEntry = 4;
    std::array<std::uint32_t, 4> masks{};
    std::size_t after = 0;
    if (headerSize == 12) {
        if (!b.Has(headerOffset, 12))
            return Fail(why, u"The bitmap header is cut short.");
        width = b.U16(headerOffset + 4);
        height = static_cast<std::int16_t>(b.U16(headerOffset + 6));
        planes = b.U16(headerOffset + 8);
        bpp = b.U16(headerOffset + 10);
        paletteEntry = 3;
        after = headerOffset + 12;
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (!b.Has(headerOffset, headerSize))
            return Fail(why, u"The bitmap header is cut short.");
        width = static_cast<std::int32_t>(b.U32(headerOffset + 4));
        height = static_cast<std::int32_t>(b.U32(headerOffset + 8));
        planes = b.U16(headerOffset + 12);
        bpp = b.U16(headerOffset + 14);
        compression = b.U32(headerOffset + 16);
        colorsUsed = b.U32(headerOffset + 32);
        after = headerOffset + headerSize;
        if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
            std::size_t count = compression == kBiAlphaBitfields ? 4 : 3;
            // A header of 52 bytes or more holds the masks itself, from byte 40 on. After a
            // shorter one they follow separately, and the offset has to move past them below to
            // find what comes next.
            std::size_t at = headerSize >= 52 ? headerOffset + 40 : after;
            if (!b.Has(at, 4 * count))
                return Fail(why, u"The bitmap's colour masks are missing.");
            for (std::size_t i = 0; i < count; ++i)
                masks[i] = b.U32(at + 4 * i);
            if (headerSize < 52)
                after += 4 * count;
        }
    } else {
        return Fail(why, u"The bitmap header has an unknown size.");
    }

    // A negative height means that the top row comes first. In 64 bits even the smallest 32-bit
    // height can be negated.
    bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (iconMask)
        height /= 2;   // the colours and the AND mask stacked
    if (planes != 1)
        return Fail(why, u"The bitmap has more than one plane.");
    if (width <= 0 || height <= 0)
        return Fail(why, u"The bitmap has no pixels.");
    // MakeRasterWhy fails for such a size and is called here for its message. The clamp is needed
    // because a negated height can be 2147483648, one more than an int holds.
    if (width > maxSide || height > maxSide)
        return MakeRasterWhy(static_cast<int>(std::min<std::int64_t>(width, INT32_MAX)),
                          static_cast<int>(std::min<std::int64_t>(height, INT32_MAX)), maxSide, out, why);
    bool paletted = bpp == 1 || bpp == 4 || bpp == 8;
    // The decoding below relies on these pairs: run-length data only at their own depth and
    // bottom-up, colour masks only with 16 or 32 bits.
    switch (compression) {
    case kBiRgb: break;
    case kBiRle8: if (bpp != 8 || topDown) return Fail(why, u"The bitmap's compression does not match its colour depth."); break;
    case kBiRle4: if (bpp != 4 || topDown) return Fail(why, u"The bitmap's compression does not match its colour depth."); break;
    case kBiBitfields: case kBiAlphaBitfields:
        if (bpp != 16 && bpp != 32) return Fail(why, u"The bitmap's colour masks do not match its colour depth.");
        break;
    default: return Fail(why, u"The bitmap uses a compression that is not supported (only uncompressed and RLE bitmaps).");
    }
    if (!paletted && bpp != 16 && bpp != 24 && bpp != 32)
        return Fail(why, u"The bitmap has an unsupported colour depth.");

    std::vector<Rgb> palette;
    if (paletted) {
        // A stated count of 0 stands for the full table, so 256 entries at 8 bits.
        std::uint32_t count = colorsUsed ? colorsUsed : (1u << bpp);
        if (count > 256)
            return Fail(why, u"The bitmap's colour table is too long.");
        // A file whose pixels start before a full table holds only the entries before them.
        if (pixelOffset > after && count * paletteEntry > pixelOffset - after)
            count = static_cast<std::uint32_t>((pixelOffset - after) / paletteEntry);
        if (count == 0)
            return Fail(why, u"The bitmap has no colour table.");
        if (!b.Has(after, count * paletteEntry))
            return Fail(why, u"The bitmap's colour table is cut short.");
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t o = after + i * paletteEntry;
            // Entries are stored blue, green, red; the fourth byte of the longer form is ignored.
            palette.push_back(Rgb{b.U8(o + 2), b.U8(o + 1), b.U8(o)});
        }
        after += count * paletteEntry;
    }
    std::size_t pixels = pixelOffset ? pixelOffset : after;

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Run-length data have no size known beforehand, so only their start is checked below, and
    // DecodeRle tests each step against the end.
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 units, so
    // 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    // The pixels must all be there before the raster is made for them.
    if (rle ? pixels > b.Size() : !b.Has(pixels, stride * static_cast<std::size_t>(h)))
        return Fail(why, u"The bitmap's pixels are cut short.");
    if (!MakeRasterWhy(w, h, maxSide, out, why))
        return false;
    if (rle)
        return DecodeRle(b, pixels, b.Size(), compression == kBiRle4, w, h, palette, out, why);

    Field red, green, blue, alpha;
    if (bpp == 16) {
        // Uncompressed 16-bit pixels have five bits for each colour, red highest, and leave the
        // top bit unused.
        bool fields = compression != kBiRgb;
        red = Field(fields ? masks[0] : 0x7C00);
        green = Field(fields ? masks[1] : 0x03E0);
        blue = Field(fields ? masks[2] : 0x001F);
    } else if (bpp == 32 && compression != kBiRgb) {
        red = Field(masks[0]);
        green = Field(masks[1]);
        blue = Field(masks[2]);
    }
    // When the fourth byte is 0 in every pixel, it is taken as not being alpha at all. Otherwise
    // such an icon would be wholly transparent; the AND mask decides instead.
    bool anyAlpha = false;
    std::vector<std::uint8_t> alphaValues;
    if (iconMask && bpp == 32)
        alphaValues.resize(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        // row follows the file and y counts from the top: in a bottom-up bitmap of 3 rows, row 0
        // is y 2.
        int y = topDown ? row : h - 1 - row;
        const std::uint8_t* src = b.At(pixels + stride * static_cast<std::size_t>(row));
        for (int x = 0; x < w; ++x) {
            Rgb c;
            switch (bpp) {
            case 1: case 4: case 8: {
                std::size_t bit = static_cast<std::size_t>(x) * bpp;
                // The leftmost pixel sits in the highest bits of a byte. With 4 bits and x 3, bit
                // is 12, so the byte is src[1] and the shift 8 - 4 - 4 = 0, which picks its low
                // half.
                unsigned index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index past a short table gives black here.
                c = index < palette.size() ? palette[index] : Rgb{};
                break;
            }
            case 16: {
                std::uint32_t v = src[2 * x] | (src[2 * x + 1] << 8);
                c = Rgb{red.Of(v), green.Of(v), blue.Of(v)};
                break;
            }
            case 24:
                c = Rgb{src[3 * x + 2], src[3 * x + 1], src[3 * x]};
                break;
            case 32: {
                const std::uint8_t* p = src + 4 * x;
                std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                  (std::uint32_t(p[3]) << 24);
                c = compression == kBiRgb ? Rgb{p[2], p[1], p[0]} : Rgb{red.Of(v), green.Of(v), blue.Of(v)};
                if (!alphaValues.empty()) {
                    // Stored from the top row down, in the same order as out.mask, so both can be
                    // walked with one index below.
                    alphaValues[static_cast<std::size_t>(y) * w + x] = p[3];
                    anyAlpha = anyAlpha || p[3] != 0;
                }
                break;
            }
            }
            Put(out, x, y, c);
        }
    }

    if (iconMask) {
        // 1 marks a pixel that shows and 0 a transparent one. Partial alpha is not kept: from 128
        // on a pixel shows.
        out.mask.assign(static_cast<std::size_t>(w) * h, 1);
        if (anyAlpha) {
            for (std::size_t i = 0; i < out.mask.size(); ++i)
                out.mask[i] = alphaValues[i] >= 128;
        } else {
            // The AND mask: a set bit is a transparent pixel. An icon without it is opaque.
            const std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
            // The mask lies right behind the colour rows, with one bit per pixel and its own row
            // padding. A width of 48 gives (48 + 31) / 32 = 2 units, so 8 bytes a row.
            std::size_t maskOffset = pixels + stride * static_cast<std::size_t>(h);
            if (b.Has(maskOffset, maskStride * static_cast<std::size_t>(h))) {
                for (int row = 0; row < h; ++row) {
                    int y = topDown ? row : h - 1 - row;
                    const std::uint8_t* m = b.At(maskOffset + maskStride * static_cast<std::size_t>(row));
                    for (int x = 0; x < w; ++x)
                        out.mask[static_cast<std::size_t>(y) * w + x] = ((m[x / 8] >> (7 - x % 8)) & 1) ? 0 : 1;
                }
            }
        }
        DropFullMask(out);
    }
    return true;
}

// The digits and the minus sign are ASCII, so widening each char gives correct UTF-16.
std::u16string Number(long long v)
{
    const std::string a = std::to_string(v);
    return std::u16string(a.begin(), a.end());
}

bool MakeRasterWhy(int width, int height, int maxSide, DibImage& out, std::u16string& why)
{
    if (width <= 0 || height <= 0)
        return Fail(why, u"The picture has no pixels.");
    if (width > maxSide || height > maxSide) {
        why = u"The picture is " + Number(width) + u" x " + Number(height) + u" pixels; pictures up to " +
              Number(maxSide) + u" x " + Number(maxSide) + u" can be loaded.";
        return false;
    }
    std::optional<Bitmap> bitmap = Bitmap::Create(width, height, 0);
    if (!bitmap)
        return Fail(why, u"The picture is too large to be loaded.");
    // out changes only after every check has passed, and a mask left from an earlier picture goes
    // with the old raster.
    out.bitmap = std::move(*bitmap);
    out.mask.clear();
    return true;
}

} // namespace

// A mask that hides nothing is cleared, so an empty mask means that every pixel shows. An empty
// one also passes all_of and stays empty.
void DropFullMask(DibImage& image)
{
    if (std::all_of(image.mask.begin(), image.mask.end(), [](std::uint8_t m) { return m != 0; }))
        image.mask.clear();
}

// Makes a black raster under the same limits, and with the same messages, as the decoder. maxSide
// applies as well as the limits of Bitmap::Create.
ComResult MakeDibRaster(int width, int height, int maxSide, DibImage& out)
{
    std::u16string why;
    if (!MakeRasterWhy(width, height, maxSide, out, why))
        return ComResult::Fail(CTL_E_INVALIDPICTURE, std::move(why));
    return ComResult::Ok();
}

// out is meaningful only on success: a run-length error shows up during decoding, when the new
// raster is already in place and partly drawn.
ComResult DecodeDib(std::span<const std::uint8_t> bytes, std::size_t pixelOffset, bool iconMask, int maxSide,
                    DibImage& out)
{
    std::u16string why;
    if (!DecodeInfo(Bytes(bytes), 0, pixelOffset, iconMask, maxSide, out, why))
        return ComResult::Fail(CTL_E_INVALIDPICTURE, std::move(why));
    return ComResult::Ok();
}

} // namespace zm::gdi
