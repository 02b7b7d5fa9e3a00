// Twips: 1440 to the inch, so 15 to a pixel at 96 dpi; every form position is kept in them.
#pragma once

namespace zm::forms {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPixelAt96 = 15;

// Rounded to the nearest pixel or twip.
constexpr int TwipsToPixels(int twips, int dpi = 96)
{
    long long v = static_cast<long long>(twips) * dpi;
    return static_cast<int>(v >= 0 ? (v + kTwipsPerInch / 2) / kTwipsPerInch : -((-v + kTwipsPerInch / 2) / kTwipsPerInch));
}

constexpr int PixelsToTwips(int pixels, int dpi = 96)
{
    return dpi > 0 ? static_cast<int>((static_cast<long long>(pixels) * kTwipsPerInch + dpi / 2) / dpi) : 0;
}

} // namespace zm::forms
