// Integer geometry of the drawing layer: points, sizes and rectangles in the surface's units.
#pragma once

#include <algorithm>
#include <cstdint>
#include <climits>

namespace zm::gdi {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as everywhere in the drawing layer.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // Saturated, so a rectangle from INT_MIN to INT_MAX does not overflow.
    int Width() const { return Saturate((long long)right - left); }
    int Height() const { return Saturate((long long)bottom - top); }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect Intersect(const Rect& o) const
    {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }
    friend bool operator==(const Rect&, const Rect&) = default;

private:
    static int Saturate(long long v) { return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }
};

} // namespace zm::gdi
