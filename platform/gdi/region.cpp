/*
 * Builds regions as banded rectangle lists and combines, moves and queries them. The shape
 * builders and set operations cut the plane into horizontal rows, work out the spans covered in
 * each, and feed them from top to bottom to a BandBuilder, which yields the canonical list.
 * Because each region's list is sorted and banded, point lookups can use binary search and two
 * regions are equal exactly when their lists are.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace zm::gdi {
namespace {

int Clamp(int v) { return std::clamp(v, -Region::kMaxCoordinate, Region::kMaxCoordinate); }

int Shift(int v, int d)
{
    // Added in long long because v + d may not fit an int; the clamp then brings the sum back into
    // range.
    return int(std::clamp<long long>((long long)v + d, -Region::kMaxCoordinate, Region::kMaxCoordinate));
}

Rect ClampRect(const Rect& r)
{
    return Rect{Clamp(r.left), Clamp(r.top), Clamp(r.right), Clamp(r.bottom)};
}

// Columns [left, right) covered in one row; right is exclusive.
struct Span {
    int left;
    int right;
};

// Builds banded rectangles from rows of spans: consecutive rows with equal spans merge into one
// band, so equal shapes always give equal rectangle lists.
class BandBuilder {
public:
    // Rows must arrive top to bottom without overlap, each with its spans sorted and apart;
    // nothing here sorts or checks them. An empty row is dropped, which leaves a gap between
    // bands.
    void AddRow(int top, int bottom, const std::vector<Span>& spans)
    {
        if (top >= bottom || spans.empty())
            return;
        // Both conditions matter: rows 0-1 and 1-2 with span [3, 7) become one band 0-2, but the
        // same spans after a gap must start a new band.
        if (!m_bands.empty() && m_bands.back().bottom == top && SameSpans(m_bands.back().spans, spans)) {
            m_bands.back().bottom = bottom;
            return;
        }
        m_bands.push_back(Band{top, bottom, spans});
    }

    std::vector<Rect> Take()
    {
        std::vector<Rect> out;
        for (const auto& b : m_bands)
            for (const auto& s : b.spans)
                out.push_back(Rect{s.left, b.top, s.right, b.bottom});
        return out;
    }

private:
    struct Band {
        int top;
        int bottom;
        std::vector<Span> spans;
    };
    // The four-iterator std::equal also compares the lengths, so lists of different sizes count as
    // different.
    static bool SameSpans(const std::vector<Span>& a, const std::vector<Span>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const Span& x, const Span& y) { return x.left == y.left && x.right == y.right; });
    }
    std::vector<Band> m_bands;
};

// Spans of the banded rectangles that cover row interval [top, bottom) (which must lie inside
// one band of the region or between bands).
std::vector<Span> SpansAt(const std::vector<Rect>& rects, int y)
{
    std::vector<Span> spans;
    // The search is valid because bottoms do not decrease along a banded list. It lands on the
    // first rectangle ending below y; if that one starts below y as well, y lies in a gap and the
    // result is empty.
    auto it = std::lower_bound(rects.begin(), rects.end(), y,
                               [](const Rect& r, int yy) { return r.bottom <= yy; });
    for (; it != rects.end() && it->top <= y; ++it)
        if (y < it->bottom)
            spans.push_back(Span{it->left, it->right});
    return spans;
}

std::vector<Span> IntersectSpans(const std::vector<Span>& a, const std::vector<Span>& b)
{
    std::vector<Span> out;
    // Two-pointer walk over sorted, disjoint spans, linear in their total number. [0, 10) against
    // [2, 4) and [6, 12) gives [2, 4) and [6, 10).
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        int l = std::max(a[i].left, b[j].left);
        int r = std::min(a[i].right, b[j].right);
        if (l < r)
            out.push_back(Span{l, r});
        // The span that ends first cannot meet anything further in the other list, so it is the
        // one to leave behind.
        if (a[i].right < b[j].right)
            ++i;
        else
            ++j;
    }
    return out;
}

// Half-width test of the ellipse w x h at row `row` (0-based from its top): the span of pixel
// columns [x0, w - x0) whose centres lie inside or on the ellipse. Exact integer arithmetic in
// doubled coordinates: (2x + 1 - w)^2 h^2 + (2row + 1 - h)^2 w^2 <= w^2 h^2.
int EllipseInset(int w, int h, int row)
{
    using i128 = __int128;
    const i128 W = w, H = h;
    const i128 dy = 2 * i128(row) + 1 - H;
    // The row's share of the inequality, moved to the right-hand side so that inside() tests the
    // column alone. For a 4 x 4 ellipse at row 0, dy is -3 and rhs is 256 - 144 = 112; column 0
    // gives 9 * 16 = 144 and is out, column 1 gives 16 and is in, so the inset is 1.
    const i128 rhs = W * W * H * H - dy * dy * W * W;
    auto inside = [&](int x) {
        const i128 dx = 2 * i128(x) + 1 - W;
        return dx * dx * H * H <= rhs;
    };
    // Columns are symmetric about the middle one; inside() grows monotonically up to it.
    const int mid = (w - 1) / 2;
    // If even the middle column is outside, the row has no pixels, and w is returned as an inset
    // too large for a span. This happens in narrow shapes: at 2 x 100, row 0 has rhs 796 while
    // column 0 needs 10000.
    if (rhs < 0 || !inside(mid))
        return w;
    // Binary search for the first column inside; hi is known to be inside throughout.
    int lo = 0, hi = mid;
    while (lo < hi) {
        int m = lo + (hi - lo) / 2;
        if (inside(m))
            hi = m;
        else
            lo = m + 1;
    }
    return lo;
}

} // namespace

Region Region::FromRect(const Rect& r)
{
    Region rgn;
    Rect c = ClampRect(r);
    if (!c.IsEmpty())
        rgn.m_rects.push_back(c);
    return rgn;
}

Region Region::Ellipse(const Rect& r)
{
    Rect c = ClampRect(r);
    Region rgn;
    const int w = c.Width(), h = c.Height();
    // Clamping comes first, so these widths and heights cannot overflow int.
    if (w <= 0 || h <= 0 || w > kMaxCurvedExtent || h > kMaxCurvedExtent)
        return rgn;
    BandBuilder b;
    for (int row = 0; row < h; ++row) {
        int inset = EllipseInset(w, h, row);
        // Insets from both sides meet or cross, so no pixel is left in this row.
        if (inset * 2 >= w)
            continue;
        b.AddRow(c.top + row, c.top + row + 1, {Span{c.left + inset, c.right - inset}});
    }
    rgn.m_rects = b.Take();
    return rgn;
}

Region Region::RoundRect(const Rect& r, int ellipseWidth, int ellipseHeight)
{
    Rect c = ClampRect(r);
    const int w = c.Width(), h = c.Height();
    if (w <= 0 || h <= 0)
        return Region{};
    // Decided before the extent limit, so a plain rectangle of any size is kept while an oversized
    // rounded one is refused.
    if (ellipseWidth <= 0 || ellipseHeight <= 0)
        return FromRect(c);
    if (w > kMaxCurvedExtent || h > kMaxCurvedExtent)
        return Region{};
    const int ew = std::min(ellipseWidth, w);
    const int eh = std::min(ellipseHeight, h);
    // Rows at each end that take their inset from the ellipse. With eh = 5 this is 2: the top uses
    // ellipse rows 0 and 1, the bottom rows 3 and 4, and everything between runs the full width.
    const int halfRows = eh / 2;
    BandBuilder b;
    for (int y = c.top; y < c.bottom; ++y) {
        int fromTop = y - c.top, fromBottom = c.bottom - 1 - y;
        int inset = 0;
        if (fromTop < halfRows)
            inset = EllipseInset(ew, eh, fromTop);
        else if (fromBottom < halfRows)
            inset = EllipseInset(ew, eh, eh - 1 - fromBottom);
        if (inset * 2 >= w)
            continue;
        b.AddRow(y, y + 1, {Span{c.left + inset, c.right - inset}});
    }
    Region rgn;
    rgn.m_rects = b.Take();
    return rgn;
}

namespace {

// True when the rectangles already are in banded form (as a region's own list is).
bool IsBanded(const std::vector<Rect>& rects)
{
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& b = rects[i];
        if (b.IsEmpty() || b.left < -Region::kMaxCoordinate || b.right > Region::kMaxCoordinate ||
            b.top < -Region::kMaxCoordinate || b.bottom > Region::kMaxCoordinate)
            return false;
        if (i == 0)
            continue;
        const Rect& a = rects[i - 1];
        // In one band the bottoms must agree and a gap must separate neighbours; otherwise the
        // next band must start at or below the previous bottom. Two rectangles that share a
        // vertical edge therefore fail here, and FromRects joins them on its general path.
        if (a.top == b.top ? (a.bottom != b.bottom || a.right >= b.left) : a.bottom > b.top)
            return false;
    }
    return true;
}

} // namespace

Region Region::FromRects(const std::vector<Rect>& rects)
{
    // An empty list counts as banded and gives an empty region.
    if (IsBanded(rects)) {
        // Bands that touch with equal spans are merged, so the list is the canonical one.
        BandBuilder b;
        size_t i = 0;
        while (i < rects.size()) {
            std::vector<Span> spans;
            size_t j = i;
            for (; j < rects.size() && rects[j].top == rects[i].top; ++j)
                spans.push_back(Span{rects[j].left, rects[j].right});
            b.AddRow(rects[i].top, rects[i].bottom, spans);
            i = j;
        }
        Region rgn;
        rgn.m_rects = b.Take();
        return rgn;
    }
    // Arbitrary rectangles cost rectangles x bands; a list longer than any drawing needs
    // (it can come from a damaged file) is refused.
    if (rects.size() > kMaxUnsortedRects)
        return Region{};
    std::vector<Rect> in;
    std::vector<int> ys;
    for (const auto& r0 : rects) {
        Rect r = ClampRect(r0);
        if (r.IsEmpty())
            continue;
        in.push_back(r);
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    BandBuilder b;
    // No rectangle starts or ends between two neighbouring distinct edges, so testing at ys[i]
    // settles the whole slab. {0,0,10,10} and {5,5,15,15} give edges 0, 5, 10, 15 and spans [0,
    // 10), [0, 15), [5, 15).
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        std::vector<Span> spans;
        for (const auto& r : in)
            if (r.top <= ys[i] && ys[i] < r.bottom)
                spans.push_back(Span{r.left, r.right});
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& s) { return a.left < s.left; });
        std::vector<Span> merged;
        for (const auto& s : spans) {
            // Using <= joins touching spans as well as overlapping ones, which keeps a row's
            // rectangles apart. The max keeps a wide span from being shortened by one nested in
            // it.
            if (!merged.empty() && s.left <= merged.back().right)
                merged.back().right = std::max(merged.back().right, s.right);
            else
                merged.push_back(s);
        }
        b.AddRow(ys[i], ys[i + 1], merged);
    }
    Region rgn;
    rgn.m_rects = b.Take();
    return rgn;
}

Region Region::Intersect(const Region& other) const
{
    // Edges of both regions together, so that each slab below lies within one band or one gap of
    // either region, as SpansAt requires.
    std::vector<int> ys;
    for (const auto* v : {&m_rects, &other.m_rects})
        for (const auto& r : *v) {
            ys.push_back(r.top);
            ys.push_back(r.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    BandBuilder b;
    for (size_t i = 0; i + 1 < ys.size(); ++i)
        b.AddRow(ys[i], ys[i + 1], IntersectSpans(SpansAt(m_rects, ys[i]), SpansAt(other.m_rects, ys[i])));
    Region rgn;
    rgn.m_rects = b.Take();
    return rgn;
}

Region Region::Offset(int dx, int dy) const
{
    std::vector<Rect> moved;
    moved.reserve(m_rects.size());
    // Clamping at the coordinate limit can flatten rectangles or make them meet, so the list goes
    // back through FromRects rather than being stored as it is. A move that stays in range keeps
    // its banded form and takes the linear path.
    for (const auto& r : m_rects)
        moved.push_back(Rect{Shift(r.left, dx), Shift(r.top, dy), Shift(r.right, dx), Shift(r.bottom, dy)});
    return FromRects(moved);
}

bool Region::Contains(int x, int y) const
{
    // Same search as in SpansAt; the loop then covers just the rectangles of the band that holds
    // y.
    auto it = std::lower_bound(m_rects.begin(), m_rects.end(), y,
                               [](const Rect& r, int yy) { return r.bottom <= yy; });
    for (; it != m_rects.end() && it->top <= y; ++it)
        if (x >= it->left && x < it->right)
            return true;
    return false;
}

Rect Region::ClipBox() const
{
    if (m_rects.empty())
        return Rect{};
    // The top needs no update in the loop, since the first rectangle belongs to the topmost band.
    Rect box = m_rects.front();
    for (const auto& r : m_rects) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

} // namespace zm::gdi
