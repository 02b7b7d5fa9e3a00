#include "platform/ole/picture_decoder.h"

#include "platform/gdi/dib.h"

namespace {

bool Fail(std::u16string& why, const char16_t* text)
{
    why = text;
    return false;
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t o)
{
    return std::uint32_t(b[o]) | (std::uint32_t(b[o + 1]) << 8) | (std::uint32_t(b[o + 2]) << 16) |
           (std::uint32_t(b[o + 3]) << 24);
}

} // namespace

bool DecodeBmp(std::span<const std::uint8_t> bytes, DecodedRaster& out, std::u16string& why)
{
    if (bytes.size() < 14 + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return Fail(why, u"The bitmap file header is cut short.");
    const std::uint32_t pixelOffset = U32(bytes, 10);
    if (pixelOffset < 14 + 12 || pixelOffset > bytes.size())
        return Fail(why, u"The bitmap's pixel offset points outside the file.");
    return zm::gdi::DecodeDib(bytes.subspan(14), pixelOffset - 14, false, kMaxPictureDimension, out, why);
}

bool DecodeDib(std::span<const std::uint8_t> bytes, bool iconMask, DecodedRaster& out, std::u16string& why)
{
    return zm::gdi::DecodeDib(bytes, 0, iconMask, kMaxPictureDimension, out, why);
}
