/*
 * Picks one image out of an icon file and hands its bytes to the PNG or the DIB decoder. The
 * directory is checked and searched first, and the chosen entry's offset and size are tested
 * against the file before the image is touched.
 */
#include "platform/ole/picture_decoder.h"

#include <algorithm>

namespace {

// The entry drawn is the one of the standard icon size when there is one, else the largest,
// deeper colours first.
constexpr int kStandardIconSize = 32;

} // namespace

ComResult DecodeIco(std::span<const std::uint8_t> bytes, DecodedRaster& out)
{
    // Neither reader checks bounds, so the size tests must come before each use.
    auto u16 = [&](std::size_t o) { return static_cast<std::uint16_t>(bytes[o] | (bytes[o + 1] << 8)); };
    auto u32 = [&](std::size_t o) {
        return std::uint32_t(bytes[o]) | (std::uint32_t(bytes[o + 1]) << 8) | (std::uint32_t(bytes[o + 2]) << 16) |
               (std::uint32_t(bytes[o + 3]) << 24);
    };
    if (bytes.size() < 6 || u16(0) != 0 || u16(2) != 1)
        return InvalidPicture(u"The icon file header is damaged.");
    std::size_t count = u16(4);
    if (count == 0 || bytes.size() < 6 + 16 * count)
        return InvalidPicture(u"The icon file's directory is empty or cut short.");
    std::size_t best = count;
    int bestSize = 0, bestBits = -1;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t e = 6 + 16 * i;
        // A width byte of 0 stands for 256, which does not fit in a byte.
        int w = bytes[e] ? bytes[e] : 256;
        int bits = u16(e + 6);
        bool better;
        // With widths 16, 48 and 32 the choice moves from 16 to 48 and ends at 32; without the
        // last it stays at 48. On a full tie the earlier entry is kept.
        if (best == count)
            better = true;
        else if ((w == kStandardIconSize) != (bestSize == kStandardIconSize))
            better = w == kStandardIconSize;
        else if (w != bestSize)
            better = w > bestSize;
        else
            better = bits > bestBits;
        if (better) {
            best = i;
            bestSize = w;
            bestBits = bits;
        }
    }
    std::size_t e = 6 + 16 * best;
    std::uint32_t size = u32(e + 8), offset = u32(e + 12);
    // The offset is tested first so that the subtraction cannot wrap. In a file of 100 bytes,
    // offset 90 leaves 10, and a size of 20 is refused.
    if (offset > bytes.size() || size > bytes.size() - offset || size < 12)
        return InvalidPicture(u"The icon's image lies outside the file.");
    std::span<const std::uint8_t> image = bytes.subspan(offset, size);
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (image.size() >= 4 && std::equal(std::begin(kPng), std::end(kPng), image.begin()))
        return DecodePng(image, out);
    return DecodeDib(image, true, out);
}
