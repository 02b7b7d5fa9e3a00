// The arithmetic of a seal's layout: pixels from HIMETRIC, the frame inset, the corner radius
// and the bands each stamp type draws with their divider lines. Pure functions, so the sizes
// the drawing relies on are fixed and testable apart from any surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/geometry.h"

namespace impresk {

using zm::gdi::Rect;

// Largest extent or frame width in pixels a seal is drawn with, the bound pictures have too;
// larger values (a stored size, a hostile stream's extent) are clamped, so no drawing takes
// more than a bounded raster and no later product of sizes can overflow.
inline constexpr int kMaxStampPixels = 8192;
// Most code units of one text field drawn; a seal holds a few dozen, and a stored text of
// megabytes would otherwise take seconds to lay out.
inline constexpr std::size_t kMaxDrawnTextLength = 4096;

// (dpi × himetric + 1270) / 2540 in 64 bits, clamped to 0 .. kMaxStampPixels.
int HimetricToPixels(std::int64_t himetric, int dpi);

// A float from a caller (container units) as a 32-bit integer, cut toward zero; NaN gives 0
// and values beyond the range give its ends.
std::int32_t TruncateToInt32(double value);
// Rounds a non-negative value as the getters do (add 0.5, cut off); kept within int32.
float RoundHalfUp(double value);

// The rectangle the frame is stroked on: r inset on all sides by (fw + 1) / 2.
Rect FrameRect(const Rect& r, int frameWidthPx);
// The frame width drawn in r: at most half its shorter side, so a frame never reaches
// outside the picture it borders.
int DrawnFrameWidth(int frameWidthPx, const Rect& r);
// min(w, h) × rate / 100, integer arithmetic.
int CornerRadius(int widthPx, int heightPx, int rate);

enum class StampField { Caption, Date, Name };

struct StampBand {
    StampField field;
    Rect rect;
    // Types 1 to 3 draw in the whole rectangle with the frame region itself.
    bool wholeRect = false;
    // A divider line follows at rect.bottom (when the frame shape is not 0).
    bool dividerBelow = false;
};

// The bands of a stamp type in drawing order; empty for type 0 and any value above 7.
std::vector<StampBand> StampBands(const Rect& r, std::int32_t stampType);

} // namespace impresk
