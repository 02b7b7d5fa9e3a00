// A 24-bit device-independent bitmap: rows stored bottom-up, each row's pixels as blue, green,
// red bytes, padded to a multiple of 4 bytes: exactly the pixel array of a BMP file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/color.h"

namespace zm::gdi {

class Bitmap {
public:
    // Limits of a bitmap this layer creates: each side and the pixel bytes in total.
    static constexpr int kMaxDimension = 32767;
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 28;

    static constexpr std::size_t StrideFor(int width) { return ((std::size_t(width) * 3 + 3) / 4) * 4; }

    Bitmap() = default;   // 0 x 0
    // nullopt when a side is not positive or the bitmap would exceed the limits.
    static std::optional<Bitmap> Create(int width, int height, ColorRef fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::size_t Stride() const { return StrideFor(m_width); }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    // All rows, bottom row first; Bits().size() == Stride() * Height().
    std::span<const std::uint8_t> Bits() const { return m_bits; }
    std::span<std::uint8_t> Bits() { return m_bits; }
    // Row y counted from the top.
    std::uint8_t* Row(int y) { return m_bits.data() + std::size_t(m_height - 1 - y) * Stride(); }
    const std::uint8_t* Row(int y) const { return m_bits.data() + std::size_t(m_height - 1 - y) * Stride(); }

    // (x, y) from the top-left; kInvalidColor outside.
    ColorRef GetPixel(int x, int y) const;
    void SetPixel(int x, int y, ColorRef c);   // ignored outside

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bits;
};

} // namespace zm::gdi
