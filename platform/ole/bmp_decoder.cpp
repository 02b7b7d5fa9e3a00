/*
 * Checks the file header of a BMP and passes the bitmap after it to the shared DIB decoder, which
 * also serves bare DIBs.
 */
#include "platform/ole/picture_decoder.h"

#include "platform/gdi/dib.h"

namespace {

// Little-endian read; the caller must make sure that four bytes exist at o.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t o)
{
    return std::uint32_t(b[o]) | (std::uint32_t(b[o + 1]) << 8) | (std::uint32_t(b[o + 2]) << 16) |
           (std::uint32_t(b[o + 3]) << 24);
}

ComResult FromDib(std::span<const std::uint8_t> dib, std::size_t pixelOffset, bool iconMask, DecodedRaster& out)
{
    return zm::gdi::DecodeDib(dib, pixelOffset, iconMask, kMaxPictureDimension, out);
}

} // namespace

ComResult DecodeBmp(std::span<const std::uint8_t> bytes, DecodedRaster& out)
{
    if (bytes.size() < 14 + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return InvalidPicture(u"The bitmap file header is cut short.");
    const std::uint32_t pixelOffset = U32(bytes, 10);
    // Pixels cannot start before the end of the 14-byte file header and the smallest, 12-byte,
    // info header.
    if (pixelOffset < 14 + 12 || pixelOffset > bytes.size())
        return InvalidPicture(u"The bitmap's pixel offset points outside the file.");
    // The offset counts from the file's start, so it is rebased along with the span: 54 becomes
    // 40.
    return FromDib(bytes.subspan(14), pixelOffset - 14, false, out);
}

ComResult DecodeDib(std::span<const std::uint8_t> bytes, bool iconMask, DecodedRaster& out)
{
    return FromDib(bytes, 0, iconMask, out);
}
