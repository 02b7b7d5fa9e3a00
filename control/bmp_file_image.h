// The 24-bit BMP file image the seal is written as: a 14-byte file header, a 40-byte
// information header, then bottom-up rows of blue, green, red bytes padded to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace impresk {

class BmpFileImage {
public:
    static constexpr std::size_t kFileHeaderSize = 14;
    static constexpr std::size_t kInfoHeaderSize = 40;
    static constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
    // Largest pixel array written (64 MiB, a seal of 8192 x 2730 pixels): every size field of
    // the headers stays a valid 32-bit value, and a document's hostile extent cannot make one
    // drawing take gigabytes.
    static constexpr std::size_t kMaxImageSize = std::size_t(1) << 26;

    // ((3·W + 3) / 4) · 4
    static constexpr std::size_t RowStride(int width) { return ((std::size_t(width) * 3 + 3) / 4) * 4; }
    // ((3·W + 3) / 4) · 4 · H; nullopt for negative sides or beyond kMaxImageSize.
    static std::optional<std::size_t> ImageSize(int width, int height);

    // Writes both headers of a W × H picture into out (at least kHeadersSize bytes).
    // The sides must have passed ImageSize.
    static void WriteHeaders(std::span<std::uint8_t> out, int width, int height);
};

} // namespace impresk
