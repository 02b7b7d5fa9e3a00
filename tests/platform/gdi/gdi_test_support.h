// Small helpers for the drawing tests: ink tests on pixels.
#pragma once

#include "platform/gdi/raster_surface.h"

namespace zm::gdi::testing {

// "Ink" is a pixel clearly darker than white paper.
inline bool IsInk(ColorRef c) { return c != kInvalidColor && (RedOf(c) + GreenOf(c) + BlueOf(c)) < 3 * 200; }

inline std::unique_ptr<RasterSurface> WhiteRaster(int w, int h)
{
    auto s = CreateRasterSurface(w, h);
    s->FillRect(Rect{0, 0, w, h}, 0x00FFFFFF);
    return s;
}

inline int CountInk(const RasterSurface& s, const Rect& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += IsInk(s.GetPixel(x, y));
    return n;
}

} // namespace zm::gdi::testing
