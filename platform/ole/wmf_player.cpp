/*
 * Replays a checked metafile as drawing calls on a surface. Run sets defaults and the window
 * mapping, feeds every record to Play, then unwinds whatever is still saved. Play decodes
 * parameters, maps coordinates through X and Y, and draws, changes state, or works on the object
 * table through Create, Select and Delete. Drawing state is split: pen, font and text colour sit
 * in the surface, while brush, window, alignment, fill mode and character set sit in m_state, so
 * the two must be saved and restored together.
 */
#include "platform/ole/wmf_player.h"

#include "platform/ole/picture_decoder.h"
#include "platform/text/ansi_code_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using zm::gdi::Point;
using zm::gdi::Rect;

constexpr int kMapIsotropic = 7;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr unsigned kTaRight = 0x0002;
constexpr unsigned kTaCenter = 0x0006;
constexpr unsigned kTaBottom = 0x0008;
constexpr unsigned kTaBaseline = 0x0018;
constexpr unsigned kEtoOpaque = 0x0002;
constexpr unsigned kEtoClipped = 0x0004;
// Indexes are 16 bits wide; growth stops at this size, so the last slot added is 0xFFFE.
constexpr std::size_t kMaxObjects = 0xFFFF;

// Reading past the end gives 0 instead of failing.
std::uint16_t U16(std::span<const std::uint8_t> p, std::size_t at)
{
    return at + 2 <= p.size() ? static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8)) : 0;
}
std::int16_t I16(std::span<const std::uint8_t> p, std::size_t at) { return static_cast<std::int16_t>(U16(p, at)); }
std::uint32_t U32(std::span<const std::uint8_t> p, std::size_t at)
{
    return std::uint32_t(U16(p, at)) | (std::uint32_t(U16(p, at + 2)) << 16);
}

// Rounds to nearest with halves upwards (2.5 gives 3, -2.5 gives -2). The clamp must come before
// the cast, because converting a double outside int's range is undefined.
int Clamp(double v)
{
    constexpr double kMax = zm::gdi::Region::kMaxCoordinate;
    return static_cast<int>(std::clamp(std::floor(v + 0.5), -kMax, kMax));
}

// Metafile text is in the font's character set: Japanese sets as CP932, others byte for byte.
std::u16string DecodeText(std::span<const std::uint8_t> bytes, std::uint8_t charSet)
{
    if (charSet == zm::gdi::kShiftJisCharset || charSet == zm::gdi::kDefaultCharset)
        return zm::text::AnsiCodePage::Decode(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Each byte becomes the code unit of the same number, so 0xE9 turns into U+00E9.
    return std::u16string(bytes.begin(), bytes.end());
}

} // namespace

WmfPlayer::WmfPlayer(const WindowsMetafile& mf, zm::gdi::Surface& surface, const zm::gdi::Rect& dest)
    : m_mf(mf), m_s(surface), m_dest(dest)
{
    // Every slot the header announces starts free. Records refer to objects by slot number alone,
    // so the numbering here must match the one the metafile was written with.
    m_objects.resize(mf.ObjectCount());
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        m_free.insert(static_cast<std::uint16_t>(i));
}

void WmfPlayer::Run()
{
    m_s.Save();
    // A metafile expects the defaults of a fresh device context, not whatever the caller had
    // selected.
    m_s.SelectPen(zm::gdi::Pen{});
    m_s.SelectFont(nullptr);
    m_s.SetTextColor(0);
    m_s.SetBackgroundColor(0x00FFFFFF);
    m_s.SetBackgroundMode(zm::gdi::BackgroundMode::Opaque);
    m_state.windowOrg = m_mf.WindowOrigin();
    m_state.windowExt = m_mf.WindowExtent();
    // Needs the window set just above, and must run before P is first used on the next line.
    UpdateMapping();
    m_s.MoveTo(P(0, 0));
    m_mf.ForEachRecord([this](const WindowsMetafile::Record& r) { Play(r); });
    // SaveDC records without a matching RestoreDC leave levels on the surface's stack. They have
    // to go first, so that the final Restore pairs with the Save at the top.
    RestoreTo(0);
    m_s.Restore();
}

// Derives pixels per logical unit: a destination 200 wide and an extent of 1000 give 0.2. A
// negative extent gives a negative scale, which mirrors the axis; an extent of 0 falls back to 1
// to avoid the division.
void WmfPlayer::UpdateMapping()
{
    const zm::gdi::Size ext = m_state.windowExt;
    m_sx = ext.cx != 0 ? double(m_dest.Width()) / ext.cx : 1.0;
    m_sy = ext.cy != 0 ? double(m_dest.Height()) / ext.cy : 1.0;
    if (m_state.mapMode == kMapIsotropic) {
        // Both axes take the smaller scale so that shapes keep their proportions, each with its
        // own sign: 0.2 and -0.5 become 0.2 and -0.2.
        const double s = std::min(std::abs(m_sx), std::abs(m_sy));
        m_sx = std::copysign(s, m_sx);
        m_sy = std::copysign(s, m_sy);
    }
}

// With left 10, origin 100 and scale 0.2, x = 600 lands on 10 + 500 * 0.2 = 110.
int WmfPlayer::X(double x) const { return Clamp(m_dest.left + (x - m_state.windowOrg.x) * m_sx); }
int WmfPlayer::Y(double y) const { return Clamp(m_dest.top + (y - m_state.windowOrg.y) * m_sy); }

void WmfPlayer::Play(const WindowsMetafile::Record& r)
{
    const auto p = r.params;
    switch (r.function) {
    case WindowsMetafile::kSetWindowOrg:
        // No UpdateMapping here: X and Y read the origin directly, and the scales depend only on
        // extent, mode and destination.
        m_state.windowOrg = Point{I16(p, 2), I16(p, 0)};
        break;
    case WindowsMetafile::kSetWindowExt:
        m_state.windowExt = zm::gdi::Size{I16(p, 2), I16(p, 0)};
        UpdateMapping();
        break;
    case WindowsMetafile::kSetMapMode:
        m_state.mapMode = U16(p, 0);
        UpdateMapping();
        break;
    case WindowsMetafile::kSetBkMode:
        m_s.SetBackgroundMode(U16(p, 0) == 1 ? zm::gdi::BackgroundMode::Transparent : zm::gdi::BackgroundMode::Opaque);
        break;
    case WindowsMetafile::kSetBkColor:
        // Kept in m_state as well as in the surface, because an opaque ExtTextOut fills its box
        // with it.
        m_state.backgroundColor = U32(p, 0) & 0x00FFFFFF;
        m_s.SetBackgroundColor(m_state.backgroundColor);
        break;
    case WindowsMetafile::kSetTextColor: m_s.SetTextColor(U32(p, 0) & 0x00FFFFFF); break;
    case WindowsMetafile::kSetTextAlign: m_state.textAlign = U16(p, 0); break;
    case WindowsMetafile::kSetPolyFillMode:
        m_state.fillMode = U16(p, 0) == 2 ? zm::gdi::PolyFillMode::Winding : zm::gdi::PolyFillMode::Alternate;
        break;
    case WindowsMetafile::kSaveDc:
        // The surface and m_state are pushed as a pair; RestoreTo pops them as a pair.
        m_s.Save();
        m_saved.push_back(m_state);
        break;
    case WindowsMetafile::kRestoreDc: {
        // Negative: that many levels back; positive: the level SaveDC numbered (from 1).
        const int n = I16(p, 0), depth = static_cast<int>(m_saved.size());
        // The target is how many levels stay saved. At depth 3, -1 gives 2 and 1 gives 0; 0, or a
        // level that does not exist, is ignored.
        const int target = n < 0 ? depth + n : n - 1;
        if (n != 0 && target >= 0 && target < depth)
            RestoreTo(target);
        break;
    }
    case WindowsMetafile::kCreatePenIndirect: {
        zm::gdi::Pen pen;
        // The low four bits hold the line style. Only the null pen is told apart, so dashed and
        // dotted pens draw solid.
        pen.style = (U16(p, 0) & 0xF) == 5 ? zm::gdi::PenStyle::Null : zm::gdi::PenStyle::Solid;
        // Scaled along x and kept to at least one pixel, so thin lines stay visible: width 20 at
        // 0.2 is 4, width 0 is 1.
        pen.width = std::clamp(Clamp(std::abs(I16(p, 2) * m_sx)), 1, 1 << 16);
        pen.color = U32(p, 6) & 0x00FFFFFF;
        Create(pen);
        break;
    }
    case WindowsMetafile::kCreateBrushIndirect:
        // Hatched brushes fill in their colour: there are no hatches to draw with.
        Create(U16(p, 0) == 1 ? Brush{} : Brush{U32(p, 2) & 0x00FFFFFF});
        break;
    case WindowsMetafile::kCreateFontIndirect: {
        zm::gdi::LogFont lf;
        const int h = I16(p, 0);
        const int scaled = std::min(Clamp(std::abs(h * m_sy)), zm::gdi::LogFont::kMaxPixelHeight);
        // The sign is kept because GDI reads a negative height as character height and a positive
        // one as cell height. A scaled height of 0 is raised to 1, since 0 would ask for the
        // default size: -4 at 0.05 scales to 0.2, rounds to 0 and ends as -1.
        lf.height = h == 0 ? 0 : (h < 0 ? -std::max(1, scaled) : std::max(1, scaled));
        lf.width = std::min(Clamp(std::abs(I16(p, 2) * m_sx)), zm::gdi::LogFont::kMaxPixelHeight);
        lf.escapement = I16(p, 4);
        lf.orientation = I16(p, 6);
        lf.weight = I16(p, 8);
        // Indexed without a check from here to p[17]; ParamsFit has made sure of 18 bytes.
        lf.italic = p[10] != 0;
        lf.underline = p[11] != 0;
        lf.strikeOut = p[12] != 0;
        lf.charSet = p[13];
        lf.outPrecision = p[14];
        lf.clipPrecision = p[15];
        lf.quality = p[16];
        lf.pitchAndFamily = p[17];
        auto face = p.subspan(18, std::min<std::size_t>(p.size() - 18, 32));
        // The name ends at its first NUL, or takes all the bytes left, up to 32, when there is
        // none.
        face = face.first(std::find(face.begin(), face.end(), 0) - face.begin());
        lf.faceName = DecodeText(face, lf.charSet);
        Create(zm::gdi::CreateFontIndirect(lf));
        break;
    }
    case WindowsMetafile::kCreatePalette:
    case WindowsMetafile::kCreatePatternBrush:
    case WindowsMetafile::kDibCreatePatternBrush:
    case WindowsMetafile::kCreateRegion: Create(std::monostate{}); break;
    case WindowsMetafile::kSelectObject: Select(U16(p, 0)); break;
    case WindowsMetafile::kDeleteObject: Delete(U16(p, 0)); break;
    case WindowsMetafile::kMoveTo: m_s.MoveTo(P(I16(p, 2), I16(p, 0))); break;
    case WindowsMetafile::kLineTo: m_s.LineTo(P(I16(p, 2), I16(p, 0))); break;
    case WindowsMetafile::kPolyline: {
        const int n = I16(p, 0);
        if (n < 2)
            break;
        // Unlike single coordinates, point lists store x before y. MoveTo returns the old
        // position, which is put back at the end.
        const Point before = m_s.MoveTo(P(I16(p, 2), I16(p, 4)));
        for (int i = 1; i < n; ++i)
            m_s.LineTo(P(I16(p, 2 + 4 * i), I16(p, 4 + 4 * i)));
        m_s.MoveTo(before);   // a polyline leaves the current position alone
        break;
    }
    case WindowsMetafile::kPolygon: {
        std::vector<Point> points;
        for (int i = 0, n = I16(p, 0); i < n; ++i)
            points.push_back(P(I16(p, 2 + 4 * i), I16(p, 4 + 4 * i)));
        Shape(std::move(points));
        break;
    }
    case WindowsMetafile::kPolyPolygon: {
        const std::size_t polys = U16(p, 0);
        // The points start after the table of counts, at byte 6 for two polygons, and at runs on
        // from one ring into the next.
        std::size_t at = 2 + 2 * polys;
        std::vector<std::vector<Point>> rings(polys);
        for (std::size_t i = 0; i < polys; ++i)
            for (std::size_t k = 0, n = U16(p, 2 + 2 * i); k < n; ++k, at += 4)
                rings[i].push_back(P(I16(p, at), I16(p, at + 2)));
        // All rings go in one call so that the fill mode works across them; drawn one by one, an
        // inner ring could not cut a hole.
        m_s.Polygon(rings, m_state.brush.color, m_state.fillMode);
        break;
    }
    case WindowsMetafile::kRectangle: Rounded(p, 0, 0); break;
    // The radii are far too large on purpose: Rounded cuts them to half of each side, which makes
    // a full ellipse.
    case WindowsMetafile::kEllipse: Rounded(p, 1e9, 1e9); break;
    case WindowsMetafile::kRoundRect:
        // The corner's height and width come first and are full diameters, hence the halves.
        // Skipping four bytes leaves the box laid out as for a rectangle.
        Rounded(p.subspan(4), std::abs(I16(p, 2) * m_sx) / 2, std::abs(I16(p, 0) * m_sy) / 2);
        break;
    case WindowsMetafile::kTextOut: {
        const std::size_t len = static_cast<std::size_t>(I16(p, 0));
        // The position follows the padded text: with 5 characters it starts at 2 + 6 = 8, y first.
        const std::size_t after = 2 + (len + 1) / 2 * 2;
        Text(P(I16(p, after + 2), I16(p, after)), p.subspan(2, len), nullptr, nullptr);
        break;
    }
    case WindowsMetafile::kExtTextOut: {
        const std::size_t len = static_cast<std::size_t>(I16(p, 4));
        const unsigned options = U16(p, 6);
        std::size_t at = 8;
        std::optional<Rect> box;
        if (options & (kEtoOpaque | kEtoClipped)) {
            box = Rect{X(I16(p, 8)), Y(I16(p, 10)), X(I16(p, 12)), Y(I16(p, 14))};
            at += 8;
            // Filled before the text is drawn, so that the text lies on top.
            if (options & kEtoOpaque)
                m_s.FillRect(*box, m_state.backgroundColor);
        }
        const auto text = p.subspan(at, len);
        at += (len + 1) / 2 * 2;
        std::vector<int> dx;
        // The spacing array is optional and used only when it has an entry for each byte.
        // Comparing at first matters: the pad byte of an odd-length text may be absent, and the
        // subtraction would then wrap.
        if (at <= p.size() && (p.size() - at) / 2 >= len)
            for (std::size_t i = 0; i < len; ++i)
                dx.push_back(Clamp(I16(p, at + 2 * i) * m_sx));
        Text(P(I16(p, 2), I16(p, 0)), text, dx.empty() ? nullptr : &dx,
             (options & kEtoClipped) ? &*box : nullptr);
        break;
    }
    case WindowsMetafile::kStretchDib:
        // The fixed fields take 22 bytes: operation, colour usage, then source and destination as
        // height, width, y, x.
        if (p.size() > 22)
            Bitmap(p.subspan(22), U32(p, 0), I16(p, 12), I16(p, 10), I16(p, 8), I16(p, 6), I16(p, 20), I16(p, 18),
                   I16(p, 16), I16(p, 14));
        break;
    // There is no colour usage word here, so the rectangles lie two bytes earlier than in
    // StretchDib and the bitmap starts at 20.
    case WindowsMetafile::kDibStretchBlt:
        if (p.size() > 22)   // 22 bytes exactly: the form without a bitmap, a pattern fill
            Bitmap(p.subspan(20), U32(p, 0), I16(p, 10), I16(p, 8), I16(p, 6), I16(p, 4), I16(p, 18), I16(p, 16),
                   I16(p, 14), I16(p, 12));
        break;
    // One width and height serve both source and destination.
    case WindowsMetafile::kDibBitBlt:
        if (p.size() > 18)
            Bitmap(p.subspan(16), U32(p, 0), I16(p, 6), I16(p, 4), I16(p, 10), I16(p, 8), I16(p, 14), I16(p, 12),
                   I16(p, 10), I16(p, 8));
        break;
    default: break;   // records with no effect on this drawing are skipped
    }
}

void WmfPlayer::Create(Object object)
{
    std::uint16_t index;
    if (!m_free.empty()) {
        index = *m_free.begin();
        m_free.erase(m_free.begin());
    } else if (m_objects.size() < kMaxObjects) {
        // More objects than the header announced: the table grows, as players allow.
        index = static_cast<std::uint16_t>(m_objects.size());
        m_objects.emplace_back();
    } else {
        // With the table full the object is dropped, and drawing goes on with what is selected.
        return;
    }
    m_objects[index] = std::move(object);
}

void WmfPlayer::Select(std::uint16_t index)
{
    // An index that is free or outside the table leaves the current selection as it was.
    if (index >= m_objects.size() || m_free.count(index))
        return;
    const Object& o = m_objects[index];
    if (auto* pen = std::get_if<zm::gdi::Pen>(&o)) {
        m_s.SelectPen(*pen);
    } else if (auto* brush = std::get_if<Brush>(&o)) {
        // The brush is copied into m_state because Polygon takes its fill colour as an argument.
        // Deleting the slot later does not change the current brush.
        m_state.brush = *brush;
    } else if (auto* font = std::get_if<zm::gdi::FontHandle>(&o)) {
        m_s.SelectFont(*font);
        // Text records carry bytes only; the font selected last decides how they are decoded.
        m_state.charSet = (*font)->Logical().charSet;
    }
}

void WmfPlayer::Delete(std::uint16_t index)
{
    // A second delete of the same slot does nothing.
    if (index >= m_objects.size() || m_free.count(index))
        return;
    m_objects[index] = std::monostate{};
    m_free.insert(index);
}

void WmfPlayer::RestoreTo(int saved)
{
    while (static_cast<int>(m_saved.size()) > saved) {
        m_s.Restore();
        m_state = m_saved.back();
        m_saved.pop_back();
    }
    // The scales are not part of the saved state and must be derived again from the restored
    // extent and map mode.
    UpdateMapping();
}

void WmfPlayer::Shape(std::vector<Point> points)
{
    if (points.size() < 2)
        return;
    m_s.Polygon({std::move(points)}, m_state.brush.color, m_state.fillMode);
}

void WmfPlayer::Rounded(std::span<const std::uint8_t> box, double rx, double ry)
{
    // Stored bottom, right, top, left; the right and bottom edges are outside the shape.
    int l = X(I16(box, 6)), t = Y(I16(box, 4)), r = X(I16(box, 2)), b = Y(I16(box, 0));
    // A mirrored axis, or corners stored the other way round, gives reversed edges; they must be
    // in order before the exclusive ones are pulled in.
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    // Polygon corners are pixels on the outline, so a box from 10 to 20 is drawn from 10 to 19.
    --r, --b;
    if (r <= l || b <= t)
        return;
    rx = std::min(rx, (r - l) / 2.0);
    ry = std::min(ry, (b - t) / 2.0);
    std::vector<Point> points;
    // Corners under half a pixel cannot be seen, so a plain rectangle is enough.
    if (rx < 0.5 || ry < 0.5) {
        points = {{l, t}, {r, t}, {r, b}, {l, b}};
    } else {
        // Each corner a quarter of an ellipse, clockwise on the screen from the top right.
        const int steps = std::clamp(static_cast<int>(std::max(rx, ry) / 2), 2, 64);
        // Centres of the corner arcs in drawing order: top right, bottom right, bottom left, top
        // left.
        const double cx[4] = {r - rx, r - rx, l + rx, l + rx}, cy[4] = {t + ry, b - ry, b - ry, t + ry};
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i <= steps; ++i) {
                // Since y grows downwards, a growing angle runs clockwise. The first corner goes
                // from -90 to 0 degrees, from (r - rx, t) to (r, t + ry).
                const double a = (q - 1 + double(i) / steps) * std::numbers::pi / 2;
                const Point pt{Clamp(cx[q] + rx * std::cos(a)), Clamp(cy[q] + ry * std::sin(a))};
                // Neighbouring steps of a small arc can round to the same pixel; repeats are left
                // out.
                if (points.empty() || !(points.back() == pt))
                    points.push_back(pt);
            }
    }
    Shape(std::move(points));
}

void WmfPlayer::Text(Point origin, std::span<const std::uint8_t> bytes, const std::vector<int>* dx,
                     const Rect* clip)
{
    const std::u16string text = DecodeText(bytes, m_state.charSet);
    if (text.empty())
        return;
    // Advances are per byte; once double-byte characters are joined they no longer match.
    if (dx && dx->size() != text.size())
        dx = nullptr;
    long long width = 0;
    if (dx)
        for (int a : *dx)
            width += a;
    else
        width = m_s.GetTextExtent(text).cx;
    const unsigned align = m_state.textAlign;
    // The centre value contains the right-align bit, so the whole mask is compared and centre is
    // tested first. With x = 100 and width 50, centred text starts at 75 and right-aligned text at
    // 50.
    if ((align & kTaCenter) == kTaCenter)
        origin.x = Clamp(origin.x - width / 2.0);
    else if (align & kTaRight)
        origin.x = Clamp(double(origin.x) - width);
    const zm::gdi::TextMetrics tm = m_s.GetTextMetrics();
    // TextOut is given the top of the text, so a baseline position moves up by the ascent.
    // Baseline contains the bottom bit and is therefore tested first.
    if ((align & kTaBaseline) == kTaBaseline)
        origin.y -= tm.ascent;
    else if (align & kTaBottom)
        origin.y -= tm.height;
    m_s.TextOut(origin, text, dx, clip);
}

void WmfPlayer::Bitmap(std::span<const std::uint8_t> dib, std::uint32_t rop, int xSrc, int ySrc, int cxSrc,
                       int cySrc, int xDest, int yDest, int cxDest, int cyDest)
{
    // Only a plain copy is drawn; other raster operations and source sizes of zero or less are
    // skipped.
    if (rop != kSrcCopy || cxSrc <= 0 || cySrc <= 0)
        return;
    DecodedRaster raster;
    // A damaged bitmap is left out; the rest of the picture still draws.
    if (DecodeDib(dib, false, raster).Failed())
        return;
    // The source rectangle counts from the bitmap's bottom row.
    const int h = raster.bitmap.Height();
    // Flips the rectangle to count from the top: in a bitmap 100 high, ySrc 10 and cySrc 30 select
    // rows 60 to 90.
    const Rect src{xSrc, h - ySrc - cySrc, xSrc + cxSrc, h - ySrc};
    // Both corners are mapped instead of scaling the size, so bitmaps that share an edge in the
    // metafile also share it in pixels.
    const Rect dest{X(xDest), Y(yDest), X(double(xDest) + cxDest), Y(double(yDest) + cyDest)};
    m_s.StretchBitmap(dest, raster.bitmap, src);
}
