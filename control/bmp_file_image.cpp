/*
 * Works out how many bytes a seal's pixel rows take and fills in the 54 header bytes that go
 * before them. ImageSize is the gate: a picture it refuses has no valid header, so callers ask it
 * before WriteHeaders.
 */
#include "control/bmp_file_image.h"

#include <algorithm>
#include <cassert>

namespace impresk {

namespace {

void Put16(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v)
{
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}

void Put32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v)
{
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

} // namespace

std::optional<std::size_t> BmpFileImage::ImageSize(int width, int height)
{
    if (width < 0 || height < 0) return std::nullopt;
    std::size_t stride = RowStride(width);
    // Dividing the limit keeps the product from overflowing. At width 8192 the stride is 24576 and
    // the quotient 2730, so height 2731 is refused.
    if (height != 0 && stride > kMaxImageSize / std::size_t(height)) return std::nullopt;
    return stride * std::size_t(height);
}

void BmpFileImage::WriteHeaders(std::span<std::uint8_t> out, int width, int height)
{
    assert(out.size() >= kHeadersSize);
    const auto image = std::uint32_t(ImageSize(width, height).value_or(0));
    // The fields not set below rely on this zero fill.
    std::fill(out.begin(), out.begin() + kHeadersSize, std::uint8_t(0));
    out[0] = 'B';
    out[1] = 'M';
    // A 10 x 3 picture has a stride of 32, so 96 + 54 = 150.
    Put32(out, 2, std::uint32_t(kHeadersSize) + image);
    Put32(out, 10, std::uint32_t(kHeadersSize));
    Put32(out, 14, std::uint32_t(kInfoHeaderSize));
    Put32(out, 18, std::uint32_t(width));
    Put32(out, 22, std::uint32_t(height));   // positive: rows bottom-up
    Put16(out, 26, 1);                       // planes
    Put16(out, 28, 24);                      // bits per pixel
    Put32(out, 34, image);                   // compression (30) and the rest stay 0
}

} // namespace impresk
