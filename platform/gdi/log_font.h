// The logical-font description a font is created from.
#pragma once

#include <cstdint>
#include <string>

namespace zm::gdi {

inline constexpr std::uint8_t kAnsiCharset = 0;
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kShiftJisCharset = 128;

inline constexpr int kWeightNormal = 400;
inline constexpr int kWeightBold = 700;
// Above this weight a font is bold: its font object says so and it is drawn so.
inline constexpr int kBoldWeightAbove = 550;
constexpr bool IsBoldWeight(std::int32_t weight) { return weight > kBoldWeightAbove; }

struct LogFont {
    // Pixels. Negative: the character (em) height is -height. Positive: the cell height
    // (ascent + descent) is height. 0: the default size, an em of kDefaultEmPixels.
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;          // 0 counts as normal; IsBoldWeight draws bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = kAnsiCharset;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::u16string faceName;          // only the first kMaxFaceName code units are used

    static constexpr int kMaxFaceName = 31;
    static constexpr int kDefaultEmPixels = 16;   // 12 points at 96 dpi
    // Larger heights are clamped to this many pixels.
    static constexpr int kMaxPixelHeight = 8192;

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

} // namespace zm::gdi
