/*
 * Turns stored sizes into pixel geometry: extents become clamped pixels, a rectangle yields its
 * frame width, inset and corner radius, and a stamp type yields the bands to draw. Edges are
 * subtracted in 64 bits where a difference is taken, so extreme coordinates do not overflow there.
 */
#include "control/stamp_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace impresk {

int HimetricToPixels(std::int64_t himetric, int dpi)
{
    // 2540 HIMETRIC make an inch, and adding half of that rounds to nearest: 1000 at 96 dpi gives
    // 97270 / 2540 = 38.
    std::int64_t px = (std::int64_t(dpi) * himetric + 1270) / 2540;
    return int(std::clamp<std::int64_t>(px, 0, kMaxStampPixels));
}

std::int32_t TruncateToInt32(double value)
{
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(std::trunc(value), lo, hi));
}

float RoundHalfUp(double value)
{
    return float(TruncateToInt32(value + 0.5));
}

int DrawnFrameWidth(int frameWidthPx, const Rect& r)
{
    const std::int64_t shorter = std::min<std::int64_t>(std::int64_t(r.right) - r.left, std::int64_t(r.bottom) - r.top);
    // The inner max keeps the upper bound from going below 0 for an inverted rectangle, as clamp
    // requires ordered bounds.
    return int(std::clamp<std::int64_t>(frameWidthPx, 0, std::max<std::int64_t>(0, shorter / 2)));
}

Rect FrameRect(const Rect& r, int frameWidthPx)
{
    int inset = (frameWidthPx + 1) / 2;
    return Rect{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
}

int CornerRadius(int widthPx, int heightPx, int rate)
{
    return int(std::int64_t(std::min(widthPx, heightPx)) * rate / 100);
}

std::vector<StampBand> StampBands(const Rect& r, std::int32_t stampType)
{
    const std::int64_t h = std::int64_t(r.bottom) - r.top;
    auto band = [&](StampField f, int top, int bottom, bool divider) {
        return StampBand{f, Rect{r.left, top, r.right, bottom}, false, divider};
    };
    const int half = int(r.top + h / 2);
    // The outer bands take 3/8 each and the middle one the remainder: a height of 100 gives 37, 26
    // and 37.
    const int q = int(3 * h / 8);
    switch (stampType) {
    case 1: return {StampBand{StampField::Caption, r, true, false}};
    case 2: return {StampBand{StampField::Date, r, true, false}};
    case 3: return {StampBand{StampField::Name, r, true, false}};
    case 4: return {band(StampField::Caption, r.top, half, true), band(StampField::Date, half, r.bottom, false)};
    case 5: return {band(StampField::Caption, r.top, half, true), band(StampField::Name, half, r.bottom, false)};
    case 6: return {band(StampField::Date, r.top, half, true), band(StampField::Name, half, r.bottom, false)};
    case 7:
        return {band(StampField::Caption, r.top, r.top + q, true),
                band(StampField::Date, r.top + q, r.bottom - q, true),
                band(StampField::Name, r.bottom - q, r.bottom, false)};
    default: return {};
    }
}

} // namespace impresk
