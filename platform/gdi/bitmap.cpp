/*
 * Creates bitmaps within the size limits and gets or sets single pixels. Row hides the bottom-up
 * storage, so the code here counts from the top-left and only has to keep the blue, green, red
 * order of the bytes.
 */
#include "platform/gdi/bitmap.h"

namespace zm::gdi {

std::optional<Bitmap> Bitmap::Create(int width, int height, ColorRef fill)
{
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return std::nullopt;
    // With both sides bounded, the product is at most 98304 * 32767 = 3221127168, which fits even
    // 32 bits.
    const std::size_t bytes = StrideFor(width) * std::size_t(height);
    if (bytes > kMaxBytes)
        return std::nullopt;
    Bitmap bm;
    bm.m_width = width;
    bm.m_height = height;
    bm.m_bits.assign(bytes, 0);
    // The buffer is zeroed already, so a fill of 0 needs no loop. The row padding stays 0, which
    // matters because operator== compares it too.
    if (fill != 0) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* p = bm.Row(y);
            for (int x = 0; x < width; ++x, p += 3) {
                p[0] = BlueOf(fill);
                p[1] = GreenOf(fill);
                p[2] = RedOf(fill);
            }
        }
    }
    return bm;
}

ColorRef Bitmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return kInvalidColor;
    const std::uint8_t* p = Row(y) + std::size_t(x) * 3;
    return Rgb(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, ColorRef c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    std::uint8_t* p = Row(y) + std::size_t(x) * 3;
    p[0] = BlueOf(c);
    p[1] = GreenOf(c);
    p[2] = RedOf(c);
}

} // namespace zm::gdi
