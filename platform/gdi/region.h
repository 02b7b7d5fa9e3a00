// A region as banded rectangles: rows of equal top and bottom, each row's rectangles sorted by
// left and not touching. Membership is exact pixel membership (right and bottom exclusive) and
// depends on nothing but the integer arguments, so fitting text against a frame is repeatable.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi/geometry.h"

namespace zm::gdi {

class Region {
public:
    // Largest height or width in pixels an ellipse or rounded-rectangle region is built for;
    // beyond it the constructors give an empty region rather than millions of bands.
    static constexpr int kMaxCurvedExtent = 1 << 15;
    // Coordinates are clamped to +-kMaxCoordinate.
    static constexpr int kMaxCoordinate = 1 << 27;

    Region() = default;   // empty

    static Region FromRect(const Rect& r);
    // The ellipse inscribed in r: pixel (x, y) belongs when its centre lies inside or on it.
    static Region Ellipse(const Rect& r);
    // r with each corner cut by a quarter of an ellipse ellipseWidth wide and ellipseHeight high
    // (clamped to r's size); 0 or less gives the plain rectangle.
    static Region RoundRect(const Rect& r, int ellipseWidth, int ellipseHeight);
    // Union of rectangles (used when a region is read back from a metafile). A banded list
    // is taken in linear time; an unsorted one longer than kMaxUnsortedRects gives an empty region.
    static Region FromRects(const std::vector<Rect>& rects);
    static constexpr size_t kMaxUnsortedRects = 4096;

    Region Intersect(const Region& other) const;
    Region Offset(int dx, int dy) const;

    bool Contains(int x, int y) const;
    bool Contains(Point p) const { return Contains(p.x, p.y); }
    bool IsEmpty() const { return m_rects.empty(); }
    // Bounding box; an empty Rect for an empty region.
    Rect ClipBox() const;
    // The banded rectangles, top to bottom, left to right.
    const std::vector<Rect>& Rects() const { return m_rects; }

    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Rect> m_rects;
};

} // namespace zm::gdi
