/*
 * Gives devices that cannot fill a fallback: each polygon becomes a closed outline of Line calls.
 */
#include "platform/gdi/device.h"

namespace zm::gdi {

void Device::Polygon(const SurfaceState& state, const std::vector<std::vector<Point>>& polygons,
                     std::optional<ColorRef> fill, PolyFillMode fillMode)
{
    (void)fill, (void)fillMode;
    if (state.pen.style == PenStyle::Null)
        return;
    for (const auto& poly : polygons) {
        if (poly.size() < 2)
            continue;
        // Line leaves out its end point, so a corner is drawn by the edge that starts there, and
        // the closing edge completes the last one.
        for (std::size_t i = 1; i < poly.size(); ++i)
            Line(state, poly[i - 1], poly[i]);
        Line(state, poly.back(), poly.front());
    }
}

} // namespace zm::gdi
