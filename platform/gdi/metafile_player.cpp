/*
 * Draws a metafile onto a surface by walking its records and turning them into surface calls. Pen,
 * font, colours, clip and current position live in the surface, while the brush, fill mode, page
 * and object table live in Player, so a save or restore has to act on both. Coordinates go through
 * one Mapping, which joins the page set by the records to the scale fixed by the frame and the
 * destination; whoever changes the page must call Remap before the next coordinate is mapped.
 * Records that are too short or unknown are passed over and playback goes on with the next.
 */
#include "platform/gdi/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "platform/gdi/dib.h"
#include "platform/gdi/emf_format.h"
#include "platform/gdi/surface.h"

namespace zm::gdi {
namespace {

// The surface is not told of a selected brush: Player keeps it and passes its colour along with
// each fill.
struct Brush {
    ColorRef color = 0;
    // Set for a hollow brush; shapes are then outlined without being filled.
    bool null = false;
};

using Object = std::variant<Pen, FontHandle, Brush>;

// Smallest size of each record played: a shorter record is skipped, never read past.
std::size_t MinimumSize(std::uint32_t type)
{
    // The figures cover only the fixed part of a record. Points, strings, regions and bitmaps of
    // variable length are checked with Has where they are read.
    switch (type) {
    case emf::kSaveDc: return 8;
    case emf::kSetMapMode: case emf::kSetBkMode: case emf::kSetPolyFillMode: case emf::kSetTextColor:
    case emf::kSetBkColor: case emf::kRestoreDc: case emf::kSelectObject: case emf::kDeleteObject:
        return 12;
    case emf::kSetWindowExtEx: case emf::kSetWindowOrgEx: case emf::kSetViewportExtEx: case emf::kSetViewportOrgEx:
    case emf::kMoveToEx: case emf::kLineTo: case emf::kExtSelectClipRgn:
        return 16;
    case emf::kCreateBrushIndirect: case emf::kRectangle: case emf::kEllipse: return 24;
    case emf::kCreatePen: return 28;
    // Type and size take 8 bytes, the bounds 16 and the point count 4, which makes 28; the points
    // follow from there.
    case emf::kPolyBezier: case emf::kPolygon: case emf::kPolyline: case emf::kPolyBezierTo: case emf::kPolylineTo:
    case emf::kPolyBezier16: case emf::kPolygon16: case emf::kPolyline16: case emf::kPolyBezierTo16:
    case emf::kPolylineTo16:
        return 28;
    // The list count comes before the point count here, so the fixed part is 4 bytes longer and
    // the per-list counts start at 32.
    case emf::kPolyPolyline: case emf::kPolyPolygon: case emf::kPolyPolyline16: case emf::kPolyPolygon16: return 32;
    case emf::kArc: return 40;
    case emf::kExtCreatePen: return 52;
    case emf::kExtTextOutW: return 76;
    case emf::kStretchDiBits: return 80;
    case emf::kBitBlt: return 100;
    case emf::kStretchBlt: return 108;
    case emf::kExtCreateFontIndirectW: return 12 + emf::kLogFontWSize;
    // Types not listed need just their type and size; Record then ignores them.
    default: return 8;
    }
}

// How logical units become reference-device pixels: the mapping mode with the window and
// viewport origins and extents.
struct Page {
    std::uint32_t mode = emf::kMmText;
    // Held as double because SetMapMode stores fractional window extents when a free mode takes
    // over the scale of a fixed one.
    double windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
    double viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
};

// Maps metafile coordinates onto the destination: logical units through the page to the
// reference device, whose frame lands on the destination rectangle.
struct Mapping {
    // Fixed for the whole playback by the constructor: x0 and y0 are the frame's corner in
    // reference pixels, sx and sy the destination pixels for each of them. Remap rewrites only the
    // k, o and v members.
    double x0 = 0, y0 = 0, sx = 1, sy = 1;
    int destLeft = 0, destTop = 0;
    // Logical to device: device = (logical - org) * k + viewportOrg.
    double kx = 1, ky = 1, ox = 0, oy = 0, vx = 0, vy = 0;
    double DevX(long long x) const { return (double(x) - ox) * kx + vx; }
    double DevY(long long y) const { return (double(y) - oy) * ky + vy; }
    // Adding 0.5 before floor rounds halves upward on both sides of zero, so shapes do not shift
    // where coordinates change sign. With destLeft 100, x0 0, sx 0.5 and an identity page, x = 7
    // gives 100 + floor(4.0) = 104.
    int X(long long x) const { return Clamp(destLeft + std::floor((DevX(x) - x0) * sx + 0.5)); }
    int Y(long long y) const { return Clamp(destTop + std::floor((DevY(y) - y0) * sy + 0.5)); }
    Point P(long long x, long long y) const { return Point{X(x), Y(y)}; }
    // Each edge is mapped by itself, so an axis that runs the other way yields right below left.
    // Callers that need ordered edges pass the result through Normalised.
    Rect R(const Rect& r) const { return Rect{X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }
    // Lengths take the scales but no origin, unlike X and Y. With sx 0.5 and kx 0.4, a width of 20
    // becomes 4.
    int W(long long w) const { return Clamp(std::floor(double(w) * sx * std::abs(kx) + 0.5)); }
    // The signs of both scales are dropped, since ky is negative in the modes whose y axis points
    // up and a height has no direction.
    int H(long long h) const { return Clamp(std::floor(double(h) * std::abs(sy) * std::abs(ky) + 0.5)); }
    static int Clamp(double v)
    {
        // NaN would pass through clamp unchanged, and converting it to int is undefined.
        if (std::isnan(v))
            return 0;
        // The limit is the one Region sets for its coordinates, and it also keeps the conversion
        // to int in range for huge or infinite values.
        return int(std::clamp(v, double(-Region::kMaxCoordinate), double(Region::kMaxCoordinate)));
    }
};

// Puts the edges in order, so that a rectangle recorded backwards or flipped by the mapping is not
// taken for empty.
Rect Normalised(const Rect& r)
{
    return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// The bitmap of a record (information header and pixels at their offsets inside it) with
// whether its rows are stored top-down; nullopt when it is missing or damaged.
std::optional<std::pair<Bitmap, bool>> ReadDib(const emf::RecordReader& r, std::uint32_t offBmi, std::uint32_t cbBmi,
                                               std::uint32_t offBits, std::uint32_t cbBits)
{
    // At least 12 bytes of header are needed, because the height field at offset 8 is read further
    // down.
    if (cbBmi < 12 || !r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits))
        return std::nullopt;
    // A record may keep header and pixels apart. They are joined here with the pixels right behind
    // the header, which is why cbBmi is passed to DecodeDib as well.
    std::vector<std::uint8_t> dib(r.Data() + offBmi, r.Data() + offBmi + cbBmi);
    dib.insert(dib.end(), r.Data() + offBits, r.Data() + offBits + cbBits);
    DibImage image;
    if (DecodeDib(dib, cbBmi, false, Bitmap::kMaxDimension, image).Failed())
        return std::nullopt;
    // A negative height marks top-down rows, but only headers of 40 bytes or more have a signed
    // 32-bit height at offset 8; the 12-byte header packs 16-bit fields there.
    const bool topDown = r.U32(offBmi) >= 40 && r.I32(offBmi + 8) < 0;
    return std::make_pair(std::move(image.bitmap), topDown);
}

// Nearest-neighbour resize for raster operations other than copy, which work pixel by pixel.
Bitmap Resize(const Bitmap& src, int w, int h)
{
    // Needs w and h above zero, which Draw checks before calling. As x stays below w, the source
    // column x * Width / w stays below Width: 3 columns stretched to 6 are read as 0, 0, 1, 1, 2,
    // 2. The product is taken in 64 bits so it cannot overflow.
    auto out = Bitmap::Create(w, h);
    if (!out)
        return Bitmap{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out->SetPixel(x, y, src.GetPixel(int((long long)x * src.Width() / w), int((long long)y * src.Height() / h)));
    return std::move(*out);
}

// A cubic curve as the corners of a polyline, the start left out; enough pieces that each
// spans a few pixels of its control polygon.
void FlattenBezier(Point p0, Point p1, Point p2, Point p3, std::vector<Point>& out)
{
    // The control polygon is at least as long as the curve, so its length is a cheap upper
    // estimate.
    const double length = std::hypot(double(p1.x) - p0.x, double(p1.y) - p0.y) +
                          std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y) +
                          std::hypot(double(p3.x) - p2.x, double(p3.y) - p2.y);
    // A polygon of 30 pixels gives 10 pieces. Beyond 192 pixels the count stays at 64 and the
    // pieces grow longer; a curve of no length still gets one piece.
    const int pieces = int(std::clamp(length / 3.0, 1.0, 64.0));
    // Starting at 1 leaves out p0, which the caller or the previous curve has already supplied. At
    // i = pieces, t is 1 and the other weights vanish, so the last point is exactly p3 and joined
    // curves meet without a gap.
    for (int i = 1; i <= pieces; ++i) {
        const double t = double(i) / pieces, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back(Point{Mapping::Clamp(std::floor(a * p0.x + b * p1.x + c * p2.x + d * p3.x + 0.5)),
                            Mapping::Clamp(std::floor(a * p0.y + b * p1.y + c * p2.y + d * p3.y + 0.5))});
    }
}

// Plays one metafile once. It keeps references to the surface and the metafile, so both must
// outlive it, and its page, objects and brush are not reset between runs.
class Player {
public:
    Player(Surface& s, const Metafile& mf, const Rect& dest) : m_s(s), m_mf(mf)
    {
        // The frame (0.01 mm) in reference-device pixels is what lands on dest.
        emf::RecordReader h(mf.Bytes().data(), mf.Bytes().size());
        // The header gives the reference device's size in pixels and in millimetres. Values below
        // 1 become 1, because the millimetres are divisors here and all four enter the scales of
        // FixedScale.
        m_devW = std::max(1, h.I32(72)), m_devH = std::max(1, h.I32(76));
        m_mmW = std::max(1, h.I32(80)), m_mmH = std::max(1, h.I32(84));
        Rect f = mf.Frame();
        // The members are double, so these products cannot overflow an int. With 1920 pixels over
        // 480 mm, a right edge of 10000 (100 mm) lands at 10000 * 1920 / 48000 = 400 pixels.
        double fl = f.left * m_devW / (m_mmW * 100), ft = f.top * m_devH / (m_mmH * 100);
        double fr = f.right * m_devW / (m_mmW * 100), fb = f.bottom * m_devH / (m_mmH * 100);
        // An empty or inverted frame gives no scale, so the drawn bounds take its place. They are
        // inclusive, hence the added 1: bounds from 0 to 99 are 100 pixels wide.
        if (fr - fl <= 0 || fb - ft <= 0) {
            Rect b = mf.Bounds();
            fl = b.left, ft = b.top, fr = b.right + 1.0, fb = b.bottom + 1.0;
        }
        m_map.x0 = fl;
        m_map.y0 = ft;
        // If the bounds are unusable as well, the scale stays 1 rather than dividing by zero. A
        // frame 400 pixels wide on a destination of 200 gives 0.5.
        m_map.sx = (fr - fl) > 0 ? dest.Width() / (fr - fl) : 1;
        m_map.sy = (fb - ft) > 0 ? dest.Height() / (fb - ft) : 1;
        m_map.destLeft = dest.left;
        m_map.destTop = dest.top;
    }

    void Run()
    {
        const auto& bytes = m_mf.Bytes();
        // Must be taken before any record runs: Clip uses it to keep the picture inside the
        // caller's clip and to go back to it.
        m_outerClip = m_s.State().clip;
        // Paired with the last Restore below, which hands the surface back in the state the caller
        // left it.
        m_s.Save();
        // Playback starts from fixed selections, so what the caller had selected does not show in
        // the picture. The clip is left in force.
        m_s.SelectPen(Pen{});
        m_s.SelectFont(nullptr);
        m_s.SetTextColor(0);
        m_s.SetBackgroundColor(0x00FFFFFF);
        m_s.SetBackgroundMode(BackgroundMode::Opaque);
        std::size_t at = 0;
        while (at + 8 <= bytes.size()) {
            emf::RecordReader r0(bytes.data() + at, bytes.size() - at);
            const std::uint32_t type = r0.U32(0), size = r0.U32(4);
            // A size below 8 would stall or misalign the walk, and one past the end would read
            // outside the bytes; either ends playback, keeping what is already drawn.
            if (size < 8 || size > bytes.size() - at)
                break;
            // This reader covers one record only, so the offsets in Record and its helpers count
            // from the record's start and Has measures against the record's end.
            emf::RecordReader r(bytes.data() + at, size);
            if (type == emf::kEof)
                break;
            if (size >= MinimumSize(type))
                Record(type, r);
            at += size;
        }
        // A picture may save more often than it restores. Each leftover entry of m_saved stands
        // for one Save on the surface and has to be undone before the caller's own state is on
        // top.
        for (; !m_saved.empty(); m_saved.pop_back())
            m_s.Restore();
        m_s.Restore();
    }

private:
    // The part of a saved state that the surface does not hold. Entries are pushed and popped
    // together with the surface's Save and Restore, so both stacks keep the same depth.
    struct Saved {
        Brush brush;
        PolyFillMode fillMode;
        Page page;
    };

    void Record(std::uint32_t type, const emf::RecordReader& r)
    {
        switch (type) {
        case emf::kCreatePen: {
            Pen p;
            const std::uint32_t style = r.U32(12) & emf::kPenStyleMask;
            p.style = style == emf::kPenNull ? PenStyle::Null : PenStyle::Solid;
            // The width is in logical units and shrinks with the picture: 3 units at a total scale
            // of 0.1 round to 0.
            p.width = std::max(0, m_map.W(r.I32(16)));
            p.color = r.U32(24) & 0x00FFFFFF;
            // The record names the table slot itself, so creating an object under an index in use
            // replaces the old one.
            m_objects[r.U32(8)] = p;
            break;
        }
        case emf::kExtCreatePen: {
            // Only the style, width and colour count; dashes are drawn solid.
            Pen p;
            const std::uint32_t style = r.U32(28);
            const bool hollow = r.U32(36) == emf::kBrushNull;
            p.style = (style & emf::kPenStyleMask) == emf::kPenNull || hollow ? PenStyle::Null : PenStyle::Solid;
            // Only a geometric pen has its width in logical units; the other kind stays 1 pixel
            // wide at any scale.
            p.width = (style & emf::kPenGeometric) ? std::max(0, m_map.W(r.I32(32))) : 1;
            p.color = r.U32(40) & 0x00FFFFFF;
            m_objects[r.U32(8)] = p;
            break;
        }
        case emf::kCreateBrushIndirect:
            m_objects[r.U32(8)] = Brush{r.U32(16) & 0x00FFFFFF, r.U32(12) == emf::kBrushNull};
            break;
        case emf::kExtCreateFontIndirectW: {
            LogFont lf;
            const long long h = r.I32(12);
            // H takes a magnitude, so the sign, which tells em height from cell height, is put
            // back afterwards: -12 at scale 0.5 becomes -6. Negating in 64 bits keeps the lowest
            // 32-bit value from overflowing.
            lf.height = int(std::clamp<long long>(h < 0 ? -m_map.H(-h) : m_map.H(h), -LogFont::kMaxPixelHeight, LogFont::kMaxPixelHeight));
            // A small font may round to 0, but 0 asks LogFont for its default size of 16 pixels,
            // so tiny text would suddenly grow. One pixel with the same sign keeps it small.
            if (h != 0 && lf.height == 0)
                lf.height = h < 0 ? -1 : 1;
            lf.weight = r.I32(28);
            lf.italic = r.U8(32) != 0;
            lf.underline = r.U8(33) != 0;
            lf.strikeOut = r.U8(34) != 0;
            lf.charSet = r.U8(35);
            // The face name is a fixed field of 32 units that need not end in a NUL, so both the
            // NUL and the field's length stop the loop.
            for (int i = 0; i < 32; ++i) {
                char16_t c = char16_t(r.U16(40 + i * 2));
                if (c == 0)
                    break;
                lf.faceName.push_back(c);
            }
            m_objects[r.U32(8)] = CreateFontIndirect(lf);
            break;
        }
        case emf::kSelectObject: Select(r.U32(8)); break;
        case emf::kDeleteObject: m_objects.erase(r.U32(8)); break;
        case emf::kSetTextColor: m_s.SetTextColor(r.U32(8)); break;
        case emf::kSetBkColor: m_s.SetBackgroundColor(r.U32(8)); break;
        case emf::kSetBkMode: m_s.SetBackgroundMode(BackgroundMode(r.U32(8))); break;
        case emf::kSetPolyFillMode:
            m_fillMode = r.U32(8) == std::uint32_t(PolyFillMode::Winding) ? PolyFillMode::Winding : PolyFillMode::Alternate;
            break;
        case emf::kSetMapMode: SetMapMode(r.U32(8)); break;
        case emf::kSetWindowOrgEx:
            m_page.windowOrgX = r.I32(8), m_page.windowOrgY = r.I32(12);
            Remap();
            break;
        case emf::kSetViewportOrgEx:
            m_page.viewportOrgX = r.I32(8), m_page.viewportOrgY = r.I32(12);
            Remap();
            break;
        case emf::kSetWindowExtEx:
        case emf::kSetViewportExtEx: {
            // Extents count only where the mode scales freely; zero extents are refused.
            const std::int32_t cx = r.I32(8), cy = r.I32(12);
            // A zero window extent would be a divisor in Remap, so the record is dropped whole and
            // the former extents remain.
            if (cx == 0 || cy == 0 || (m_page.mode != emf::kMmIsotropic && m_page.mode != emf::kMmAnisotropic))
                break;
            if (type == emf::kSetWindowExtEx)
                m_page.windowExtX = cx, m_page.windowExtY = cy;
            else
                m_page.viewportExtX = cx, m_page.viewportExtY = cy;
            Remap();
            break;
        }
        case emf::kSaveDc:
            m_s.Save();
            // The page is saved but not the mapping derived from it, which is why RestoreDc ends
            // with Remap.
            m_saved.push_back({m_brush, m_fillMode, m_page});
            break;
        case emf::kRestoreDc: RestoreDc(r.I32(8)); break;
        case emf::kPolygon: Polygons(r, false, false); break;
        case emf::kPolygon16: Polygons(r, false, true); break;
        case emf::kPolyPolygon: Polygons(r, true, false); break;
        case emf::kPolyPolygon16: Polygons(r, true, true); break;
        case emf::kPolyline: Polylines(r, false, false); break;
        case emf::kPolyline16: Polylines(r, false, true); break;
        case emf::kPolyPolyline: Polylines(r, true, false); break;
        case emf::kPolyPolyline16: Polylines(r, true, true); break;
        case emf::kPolylineTo: PolylineTo(r, false); break;
        case emf::kPolylineTo16: PolylineTo(r, true); break;
        case emf::kPolyBezier: PolyBezier(r, false, false); break;
        case emf::kPolyBezier16: PolyBezier(r, true, false); break;
        case emf::kPolyBezierTo: PolyBezier(r, false, true); break;
        case emf::kPolyBezierTo16: PolyBezier(r, true, true); break;
        case emf::kMoveToEx: m_s.MoveTo(m_map.P(r.I32(8), r.I32(12))); break;
        case emf::kLineTo: m_s.LineTo(m_map.P(r.I32(8), r.I32(12))); break;
        case emf::kArc:
            m_s.Arc(m_map.R(r.RectL(8)), m_map.P(r.I32(24), r.I32(28)), m_map.P(r.I32(32), r.I32(36)));
            break;
        case emf::kRectangle: {
            // The fill comes first so that the outline drawn after it stays visible along the
            // edges.
            Rect b = Normalised(m_map.R(r.RectL(8)));
            if (!m_brush.null)
                m_s.FillRect(b, m_brush.color);
            Outline(b);
            break;
        }
        case emf::kEllipse: {
            Rect b = Normalised(m_map.R(r.RectL(8)));
            // Start and end coincide at the corner of the box, so no part of the curve is singled
            // out.
            m_s.Arc(b, Point{b.left, b.top}, Point{b.left, b.top});
            break;
        }
        case emf::kExtSelectClipRgn: Clip(r); break;
        case emf::kExtTextOutW: Text(r); break;
        case emf::kStretchDiBits: StretchDib(r); break;
        case emf::kBitBlt: Blt(r, false); break;
        case emf::kStretchBlt: Blt(r, true); break;
        default: break;   // records this drawing layer has no use for are skipped
        }
    }

    void Select(std::uint32_t index)
    {
        // Stock objects are marked by a flag in the index and never sit in m_objects, so they are
        // settled before the lookup.
        if (index & emf::kStockObject) {
            switch (index) {
            case emf::kStockNullPen: m_s.SelectPen(Pen{PenStyle::Null, 1, 0}); break;
            case emf::kStockBlackPen: m_s.SelectPen(Pen{}); break;
            case emf::kStockWhitePen: m_s.SelectPen(Pen{PenStyle::Solid, 1, 0x00FFFFFF}); break;
            case emf::kStockNullBrush: m_brush = Brush{0, true}; break;
            case emf::kStockWhiteBrush: m_brush = Brush{0x00FFFFFF, false}; break;
            default:
                // This range selects the null font handle, the same one Run starts with. Other
                // stock indexes leave the current selections alone.
                if (index >= (emf::kStockObject | 10) && index <= (emf::kStockObject | 17))
                    m_s.SelectFont(nullptr);
                break;
            }
            return;
        }
        auto it = m_objects.find(index);
        // An index that was never created, or was deleted, changes nothing.
        if (it == m_objects.end())
            return;
        if (auto* p = std::get_if<Pen>(&it->second))
            m_s.SelectPen(*p);
        else if (auto* f = std::get_if<FontHandle>(&it->second))
            m_s.SelectFont(*f);
        else if (auto* b = std::get_if<Brush>(&it->second))
            m_brush = *b;
    }

    // A negative level counts back from the last save, a positive one names a save; a level
    // that was never saved is refused, as the device context would.
    void RestoreDc(std::int32_t level)
    {
        const long long depth = (long long)m_saved.size();
        // keep is the number of saves that remain. With three saves, level -1 gives 2 and undoes
        // one, while level 1 gives 0 and undoes all three. The sum is in 64 bits, so an extreme
        // level cannot wrap.
        const long long keep = level < 0 ? depth + level : (long long)level - 1;
        if (level == 0 || keep < 0 || keep >= depth)
            return;
        // Going back several levels undoes each one in turn, newest first, so the last values
        // assigned are those of the level asked for.
        while ((long long)m_saved.size() > keep) {
            m_s.Restore();
            m_brush = m_saved.back().brush;
            m_fillMode = m_saved.back().fillMode;
            m_page = m_saved.back().page;
            m_saved.pop_back();
        }
        Remap();
    }

    // Reference-device pixels per logical unit of a fixed mode, across and down.
    std::pair<double, double> FixedScale(std::uint32_t mode) const
    {
        // Logical units in one millimetre. The English modes and twips divide their units per inch
        // by 25.4; the low metric mode, at a tenth of a millimetre, has 10.
        double unitsPerMm = 1;
        switch (mode) {
        case emf::kMmLoMetric: unitsPerMm = 10; break;
        case emf::kMmHiMetric: unitsPerMm = 100; break;
        case emf::kMmLoEnglish: unitsPerMm = 100 / 25.4; break;
        case emf::kMmHiEnglish: unitsPerMm = 1000 / 25.4; break;
        case emf::kMmTwips: unitsPerMm = 1440 / 25.4; break;
        default: return {1, 1};
        }
        // With 1920 pixels over 480 mm, the low metric mode gives 1920 / (480 * 10) = 0.4 pixels
        // per unit.
        return {m_devW / (m_mmW * unitsPerMm), m_devH / (m_mmH * unitsPerMm)};
    }

    void SetMapMode(std::uint32_t mode)
    {
        // The comparison relies on the mode numbers running without gaps from text to anisotropic;
        // anything outside is ignored and the old mode stays.
        if (mode < emf::kMmText || mode > emf::kMmAnisotropic)
            return;
        const bool scalable = mode == emf::kMmIsotropic || mode == emf::kMmAnisotropic;
        // Going from one free mode to the other skips this block, so extents already set survive
        // the change.
        if (scalable && m_page.mode != emf::kMmIsotropic && m_page.mode != emf::kMmAnisotropic) {
            // The free modes start from the scale of the mode before them.
            const auto [kx, ky] = FixedScale(m_page.mode);
            const bool yUp = m_page.mode != emf::kMmText;
            // Chosen so that Remap's viewport / window gives the old scale again: 0.4 pixels per
            // unit becomes a window extent of 2.5 with a viewport extent of 1.
            m_page.windowExtX = 1 / kx, m_page.windowExtY = 1 / ky;
            // Fixed modes other than text have y pointing up; the negative extent carries that
            // direction over.
            m_page.viewportExtX = 1, m_page.viewportExtY = yUp ? -1 : 1;
        }
        m_page.mode = mode;
        Remap();
    }

    // Derives the page part of the mapping afresh from m_page, never from its own former result,
    // so repeated calls do not add up. The origins apply in each mode, the extents only in the two
    // free ones.
    void Remap()
    {
        const Page& p = m_page;
        double kx = 1, ky = 1;
        if (p.mode == emf::kMmIsotropic || p.mode == emf::kMmAnisotropic) {
            kx = p.viewportExtX / p.windowExtX;
            ky = p.viewportExtY / p.windowExtY;
            if (p.mode == emf::kMmIsotropic) {
                // One scale both ways: the smaller, each axis keeping its direction.
                const double k = std::min(std::abs(kx), std::abs(ky));
                // With kx 2 and ky -0.5 the common scale is 0.5, giving 0.5 across and -0.5 down.
                kx = std::copysign(k, kx), ky = std::copysign(k, ky);
            }
        } else if (p.mode != emf::kMmText) {
            const auto [fx, fy] = FixedScale(p.mode);
            // The minus turns the upward y axis of these modes into the surface's downward one.
            kx = fx, ky = -fy;
        }
        m_map.kx = kx, m_map.ky = ky;
        m_map.ox = p.windowOrgX, m_map.oy = p.windowOrgY;
        m_map.vx = p.viewportOrgX, m_map.vy = p.viewportOrgY;
    }

    // The point lists of POLY* records: bounds, [list count,] point count, [counts,] points.
    // nullopt when a count does not fit the record.
    std::optional<std::vector<std::vector<Point>>> ReadLists(const emf::RecordReader& r, bool many, bool shortPoints) const
    {
        // A plain record is treated as one list holding all its points, so the callers can use
        // front() on any result that is not nullopt.
        const std::uint32_t nLists = many ? r.U32(24) : 1;
        const std::uint32_t nPoints = r.U32(many ? 28 : 24);
        const std::size_t countsAt = many ? 32 : 28;
        const std::size_t countBytes = many ? std::size_t(nLists) * 4 : 0;
        const std::size_t pointSize = shortPoints ? 4 : 8;
        // The list count is held against the record's length before the loop trusts it, so a wild
        // count cannot drive the allocations below.
        if (nLists == 0 || !r.Has(countsAt, countBytes))
            return std::nullopt;
        const std::size_t pointsAt = countsAt + countBytes;
        if (!r.Has(pointsAt, std::size_t(nPoints) * pointSize))
            return std::nullopt;
        std::vector<std::vector<Point>> lists;
        std::size_t next = 0;
        for (std::uint32_t i = 0; i < nLists; ++i) {
            const std::size_t n = many ? r.U32(countsAt + std::size_t(i) * 4) : nPoints;
            // next never passes nPoints, so the subtraction cannot wrap. Together the lists may
            // use fewer points than the record holds, but not more.
            if (n > nPoints - next)
                return std::nullopt;
            std::vector<Point> list;
            list.reserve(n);
            for (std::size_t k = 0; k < n; ++k, ++next) {
                const std::size_t at = pointsAt + next * pointSize;
                // Short points are signed 16-bit values; without the cast 0xFFFF would be read as
                // 65535 instead of -1.
                list.push_back(shortPoints ? m_map.P(std::int16_t(r.U16(at)), std::int16_t(r.U16(at + 2)))
                                           : m_map.P(r.I32(at), r.I32(at + 4)));
            }
            lists.push_back(std::move(list));
        }
        return lists;
    }

    void Polygons(const emf::RecordReader& r, bool many, bool shortPoints)
    {
        if (auto polygons = ReadLists(r, many, shortPoints))
            m_s.Polygon(*polygons, m_brush.null ? std::nullopt : std::optional<ColorRef>(m_brush.color), m_fillMode);
    }

    // Strokes through the points, leaving the current position where it was.
    void Stroke(const std::vector<Point>& points)
    {
        if (points.size() < 2)
            return;
        // MoveTo returns the position it replaces, which is put back after the last line.
        const Point before = m_s.MoveTo(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            m_s.LineTo(points[i]);
        m_s.MoveTo(before);
    }

    void Polylines(const emf::RecordReader& r, bool many, bool shortPoints)
    {
        if (auto lists = ReadLists(r, many, shortPoints))
            for (const auto& list : *lists)
                Stroke(list);
    }

    // Lines on from the current position, which ends at the last point.
    void PolylineTo(const emf::RecordReader& r, bool shortPoints)
    {
        // The first point is already the end of a line, not a start, so there is no MoveTo here.
        if (auto lists = ReadLists(r, false, shortPoints))
            for (const Point& p : lists->front())
                m_s.LineTo(p);
    }

    // Cubic curves: a start point and three points a curve (the "to" form starts at the
    // current position and moves it to the end).
    void PolyBezier(const emf::RecordReader& r, bool shortPoints, bool fromCurrent)
    {
        auto lists = ReadLists(r, false, shortPoints);
        if (!lists)
            return;
        std::vector<Point>& pts = lists->front();
        // The surface's position is in destination pixels, just as ReadLists has already mapped
        // the points, so it can stand in front of them as the first start point.
        if (fromCurrent)
            pts.insert(pts.begin(), m_s.State().position);
        // One curve needs 4 points and each further one 3 more, as it starts where the last ended:
        // 4, 7 and 10 fit, 5 and 6 do not.
        if (pts.size() < 4 || (pts.size() - 1) % 3 != 0)
            return;
        std::vector<Point> line{pts.front()};
        // The index steps by 3, so the end point of one curve is read again as the start of the
        // next.
        for (std::size_t i = 0; i + 3 < pts.size(); i += 3)
            FlattenBezier(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], line);
        if (fromCurrent) {
            for (std::size_t i = 1; i < line.size(); ++i)
                m_s.LineTo(line[i]);
            m_s.MoveTo(pts.back());
        } else {
            Stroke(line);
        }
    }

    // The pen runs on the last pixels inside the box, since right and bottom are exclusive: a box
    // from 0,0 to 10,5 has its far corner at 9,4.
    void Outline(const Rect& b)
    {
        if (m_s.State().pen.style == PenStyle::Null)
            return;
        m_s.MoveTo(Point{b.left, b.top});
        m_s.LineTo(Point{b.right - 1, b.top});
        m_s.LineTo(Point{b.right - 1, b.bottom - 1});
        m_s.LineTo(Point{b.left, b.bottom - 1});
        m_s.LineTo(Point{b.left, b.top});
    }

    void Clip(const emf::RecordReader& r)
    {
        const std::uint32_t cb = r.U32(8), mode = r.U32(12);
        std::optional<Region> rgn;
        // The region data starts at 16 with a header of 32 bytes, whose rectangle count is at 8
        // inside it; the rectangles of 16 bytes each begin at 48. With cb 64 there is room for
        // two.
        if (cb >= 32 && r.Has(16, cb)) {
            const std::uint32_t n = r.U32(16 + 8);
            if (std::size_t(n) * 16 <= cb - 32) {
                std::vector<Rect> rects;
                rects.reserve(n);
                for (std::uint32_t i = 0; i < n; ++i)
                    rects.push_back(Normalised(m_map.R(r.RectL(48 + std::size_t(i) * 16))));
                rgn = Region::FromRects(rects);
            }
        }
        if (mode == emf::kRgnCopy) {
            if (!rgn) {
                // Clip removed: back to the clip the caller drew us with.
                if (m_outerClip)
                    m_s.SelectClipRegion(&*m_outerClip);
                else
                    m_s.SelectClipRegion(nullptr);
                return;
            }
        } else if (mode == emf::kRgnAnd && rgn) {
            // Intersecting the default clip (everything) leaves the region itself.
            if (m_s.State().clip)
                rgn = rgn->Intersect(*m_s.State().clip);
        } else {
            return;
        }
        // Copy replaces the clip outright and a recorded region may be larger than the caller's,
        // so it is cut down to the outer clip before it is selected.
        if (m_outerClip)
            rgn = rgn->Intersect(*m_outerClip);
        m_s.SelectClipRegion(&*rgn);
    }

    void Text(const emf::RecordReader& r)
    {
        const Point ref = m_map.P(r.I32(36), r.I32(40));
        const std::uint32_t n = r.U32(44), offString = r.U32(48), options = r.U32(52), offDx = r.U32(72);
        // The cap of 1048576 characters and the check against the record come before the string is
        // allocated, so a damaged count costs no memory.
        if (n == 0 || n > (1u << 20) || !r.Has(offString, std::size_t(n) * 2))
            return;
        std::u16string text(n, u'\0');
        for (std::uint32_t i = 0; i < n; ++i)
            text[i] = char16_t(r.U16(offString + i * 2));
        std::vector<int> dx;
        // Spacing is optional. If it is absent or does not fit the record, the text is still
        // drawn, with a null spacing pointer.
        if (offDx != 0 && r.Has(offDx, std::size_t(n) * 4)) {
            dx.resize(n);
            // Advances are lengths, so they are scaled with W and are not shifted by an origin.
            for (std::uint32_t i = 0; i < n; ++i)
                dx[i] = m_map.W(r.I32(offDx + i * 4));
        }
        std::optional<Rect> clip;
        if (options & emf::kEtoClipped)
            clip = Normalised(m_map.R(r.RectL(56)));
        m_s.TextOut(ref, text, dx.empty() ? nullptr : &dx, clip ? &*clip : nullptr);
    }

    void StretchDib(const emf::RecordReader& r)
    {
        const std::int32_t xDest = r.I32(24), yDest = r.I32(28), xSrc = r.I32(32), ySrc = r.I32(36);
        const std::int32_t cxSrc = r.I32(40), cySrc = r.I32(44);
        const std::uint32_t usage = r.U32(64), rop = r.U32(68);
        const std::int32_t cxDest = r.I32(72), cyDest = r.I32(76);
        if (usage != emf::kDibRgbColors)
            return;   // colour tables of palette indexes need a palette, which is not kept
        auto dib = ReadDib(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60));
        if (!dib)
            return;
        const Bitmap& bm = dib->first;
        // The source rectangle counts from the bitmap's first row: the bottom one unless the
        // rows are stored top-down.
        const long long top = dib->second ? ySrc : (long long)bm.Height() - ySrc - cySrc;
        const Rect src{xSrc, ClampInt(top), ClampInt((long long)xSrc + cxSrc), ClampInt(top + cySrc)};
        Draw(bm, src, DestRect(xDest, yDest, cxDest, cyDest), rop);
    }

    // BITBLT and STRETCHBLT: a source bitmap in device pixels of the source (top-down), or
    // none for operations that fill with the brush or a fixed colour.
    void Blt(const emf::RecordReader& r, bool stretch)
    {
        const std::int32_t xDest = r.I32(24), yDest = r.I32(28), cxDest = r.I32(32), cyDest = r.I32(36);
        const std::uint32_t rop = r.U32(40);
        // Ordered edges are for the plain fills only. The bitmap path below computes the rectangle
        // again without ordering it.
        const Rect dest = Normalised(DestRect(xDest, yDest, cxDest, cyDest));
        const std::uint32_t usage = r.U32(80), offBmi = r.U32(84), cbBmi = r.U32(88);
        // With no bitmap only the operations that need no source can be carried out; others draw
        // nothing.
        if (cbBmi == 0) {
            if (rop == emf::kBlackness)
                m_s.FillRect(dest, 0);
            else if (rop == emf::kWhiteness)
                m_s.FillRect(dest, 0x00FFFFFF);
            else if (rop == emf::kPatCopy && !m_brush.null)
                m_s.FillRect(dest, m_brush.color);
            return;
        }
        if (usage != emf::kDibRgbColors)
            return;
        auto dib = ReadDib(r, offBmi, cbBmi, r.U32(92), r.U32(96));
        if (!dib)
            return;
        // The source transform's scale and offset place the source rectangle on the bitmap.
        const double m11 = r.F32(52), m22 = r.F32(64), dx = r.F32(68), dy = r.F32(72);
        const std::int32_t xSrc = r.I32(44), ySrc = r.I32(48);
        // BITBLT has no source extent of its own, so the destination's logical extent serves for
        // both; the two extra fields exist only in the longer STRETCHBLT record.
        const std::int32_t cxSrc = stretch ? r.I32(100) : cxDest, cySrc = stretch ? r.I32(104) : cyDest;
        // A zero scale would collapse the source to nothing, and values that are not finite give
        // no position at all.
        if (!std::isfinite(m11) || !std::isfinite(m22) || !std::isfinite(dx) || !std::isfinite(dy) || m11 == 0 || m22 == 0)
            return;
        // Both edges are transformed and rounded separately, in double so that position plus
        // extent cannot overflow.
        const Rect src{Mapping::Clamp(std::floor(xSrc * m11 + dx + 0.5)), Mapping::Clamp(std::floor(ySrc * m22 + dy + 0.5)),
                       Mapping::Clamp(std::floor((double(xSrc) + cxSrc) * m11 + dx + 0.5)),
                       Mapping::Clamp(std::floor((double(ySrc) + cySrc) * m22 + dy + 0.5))};
        Draw(dib->first, src, DestRect(xDest, yDest, cxDest, cyDest), rop);
    }

    Rect DestRect(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy) const
    {
        // Mapping both edges instead of a start and a size lets neighbouring bitmaps meet exactly.
        // At scale 1.5, pieces covering 0 to 1 and 1 to 2 land on 0 to 2 and 2 to 3.
        return Rect{m_map.X(x), m_map.Y(y), m_map.X((long long)x + cx), m_map.Y((long long)y + cy)};
    }

    static int ClampInt(long long v) { return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

    void Draw(const Bitmap& bm, const Rect& src, const Rect& dest, std::uint32_t rop)
    {
        // The record's operation code is compared directly with the RasterOp values, so those
        // enumerators must keep the codes used in the file.
        if (rop == std::uint32_t(RasterOp::Copy)) {
            m_s.StretchBitmap(dest, bm, src);
            return;
        }
        if (rop != std::uint32_t(RasterOp::And) && rop != std::uint32_t(RasterOp::Or))
            return;
        // Cutting the source to the bitmap keeps the GetPixel calls below in range.
        Rect s = src.Intersect(Rect{0, 0, bm.Width(), bm.Height()});
        if (s.IsEmpty() || dest.Width() <= 0 || dest.Height() <= 0)
            return;
        auto part = Bitmap::Create(s.Width(), s.Height());
        if (!part)
            return;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                part->SetPixel(x, y, bm.GetPixel(s.left + x, s.top + y));
        // A part that already has the destination's size is moved on as it is, so its pixels are
        // not resampled.
        Bitmap scaled = (dest.Width() == s.Width() && dest.Height() == s.Height()) ? std::move(*part)
                                                                                    : Resize(*part, dest.Width(), dest.Height());
        m_s.Blit(dest, scaled, Point{0, 0}, RasterOp(rop));
    }

    Surface& m_s;
    const Metafile& m_mf;
    double m_devW = 1, m_devH = 1, m_mmW = 1, m_mmH = 1;
    Mapping m_map;
    Page m_page;
    // Holds the objects by the index their records gave; the index comes from the file and may
    // have gaps, which a map takes without reserving space.
    std::map<std::uint32_t, Object> m_objects;
    Brush m_brush;
    PolyFillMode m_fillMode = PolyFillMode::Alternate;
    std::vector<Saved> m_saved;
    std::optional<Region> m_outerClip;
};

} // namespace

// An empty destination would make the scale zero, so nothing is drawn and the surface is not
// touched. Width and Height are compared with 0 only, so a destination with reversed edges goes on
// and gives a negative scale.
void MetafilePlayer::Play(Surface& target, const Metafile& mf, const Rect& dest)
{
    if (dest.Width() == 0 || dest.Height() == 0)
        return;
    Player p(target, mf, dest);
    p.Run();
}

} // namespace zm::gdi
