#include "platform/gdi/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "platform/gdi/emf_format.h"
#include "platform/gdi/surface_base.h"

namespace zm::gdi {
namespace {

struct Brush {
    ColorRef color = 0;
    bool null = false;
};

using Object = std::variant<Pen, FontHandle, Brush>;

// Maps metafile coordinates onto the destination.
struct Mapping {
    double x0 = 0, y0 = 0, sx = 1, sy = 1;
    int destLeft = 0, destTop = 0;
    int X(long long x) const { return Clamp(destLeft + std::floor((double(x) - x0) * sx + 0.5)); }
    int Y(long long y) const { return Clamp(destTop + std::floor((double(y) - y0) * sy + 0.5)); }
    Point P(long long x, long long y) const { return Point{X(x), Y(y)}; }
    Rect R(const Rect& r) const { return Rect{X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }
    int W(long long w) const { return Clamp(std::floor(double(w) * sx + 0.5)); }
    int H(long long h) const { return Clamp(std::floor(double(h) * std::abs(sy) + 0.5)); }
    static int Clamp(double v) { return int(std::clamp(v, double(-Region::kMaxCoordinate), double(Region::kMaxCoordinate))); }
};

// A 24- or 32-bit DIB of a STRETCHDIBITS record as a Bitmap; nullopt for other formats.
std::optional<Bitmap> ReadDib(const emf::RecordReader& r, std::uint32_t offBmi, std::uint32_t cbBmi,
                              std::uint32_t offBits, std::uint32_t cbBits)
{
    if (cbBmi < 40 || !r.Has(offBmi, 40) || !r.Has(offBits, cbBits))
        return std::nullopt;
    const std::int32_t w = r.I32(offBmi + 4), h0 = r.I32(offBmi + 8);
    const std::uint16_t bpp = r.U16(offBmi + 14);
    const std::uint32_t compression = r.U32(offBmi + 16);
    if (w <= 0 || h0 == 0 || h0 == INT32_MIN || (bpp != 24 && bpp != 32) || (compression != 0 && compression != 3))
        return std::nullopt;
    const int h = h0 < 0 ? -h0 : h0;
    auto bm = Bitmap::Create(w, h);
    if (!bm)
        return std::nullopt;
    const std::size_t stride = ((std::size_t(w) * bpp + 31) / 32) * 4;
    if (stride * std::size_t(h) > cbBits)
        return std::nullopt;
    const std::uint8_t* bits = r.Data() + offBits;
    for (int y = 0; y < h; ++y) {
        const int stored = h0 > 0 ? h - 1 - y : y;
        const std::uint8_t* p = bits + std::size_t(stored) * stride;
        std::uint8_t* d = bm->Row(y);
        for (int x = 0; x < w; ++x, p += bpp / 8, d += 3) {
            d[0] = p[0];
            d[1] = p[1];
            d[2] = p[2];
        }
    }
    return bm;
}

// Nearest-neighbour resize for raster operations other than copy, which work pixel by pixel.
Bitmap Resize(const Bitmap& src, int w, int h)
{
    auto out = Bitmap::Create(w, h);
    if (!out)
        return Bitmap{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out->SetPixel(x, y, src.GetPixel(int((long long)x * src.Width() / w), int((long long)y * src.Height() / h)));
    return std::move(*out);
}

class Player {
public:
    Player(SurfaceBase& s, const Metafile& mf, const Rect& dest) : m_s(s), m_mf(mf)
    {
        // The frame (0.01 mm) in reference-device pixels is what lands on dest.
        emf::RecordReader h(mf.Bytes().data(), mf.Bytes().size());
        const double devW = std::max(1, h.I32(72)), devH = std::max(1, h.I32(76));
        const double mmW = std::max(1, h.I32(80)), mmH = std::max(1, h.I32(84));
        Rect f = mf.Frame();
        double fl = f.left * devW / (mmW * 100), ft = f.top * devH / (mmH * 100);
        double fr = f.right * devW / (mmW * 100), fb = f.bottom * devH / (mmH * 100);
        if (fr - fl <= 0 || fb - ft <= 0) {
            Rect b = mf.Bounds();
            fl = b.left, ft = b.top, fr = b.right + 1.0, fb = b.bottom + 1.0;
        }
        m_map.x0 = fl;
        m_map.y0 = ft;
        m_map.sx = (fr - fl) > 0 ? dest.Width() / (fr - fl) : 1;
        m_map.sy = (fb - ft) > 0 ? dest.Height() / (fb - ft) : 1;
        m_map.destLeft = dest.left;
        m_map.destTop = dest.top;
    }

    void Run()
    {
        const auto& bytes = m_mf.Bytes();
        m_outerClip = m_s.State().clip;
        m_s.Save();
        m_s.SelectPen(Pen{});
        m_s.SelectFont(nullptr);
        m_s.SetTextColor(0);
        m_s.SetBackgroundColor(0x00FFFFFF);
        m_s.SetBackgroundMode(BackgroundMode::Opaque);
        std::size_t at = 0;
        while (at + 8 <= bytes.size()) {
            emf::RecordReader r0(bytes.data() + at, bytes.size() - at);
            const std::uint32_t type = r0.U32(0), size = r0.U32(4);
            if (size < 8 || size > bytes.size() - at)
                break;
            emf::RecordReader r(bytes.data() + at, size);
            if (type == emf::kEof)
                break;
            Record(type, r);
            at += size;
        }
        for (; m_saves > 0; --m_saves)
            m_s.Restore();
        m_s.Restore();
    }

private:
    void Record(std::uint32_t type, const emf::RecordReader& r)
    {
        switch (type) {
        case emf::kCreatePen: {
            Pen p;
            const std::uint32_t style = r.U32(12) & 0xF;
            p.style = style == 5 ? PenStyle::Null : PenStyle::Solid;
            p.width = std::max(0, m_map.W(r.I32(16)));
            p.color = r.U32(24) & 0x00FFFFFF;
            m_objects[r.U32(8)] = p;
            break;
        }
        case emf::kCreateBrushIndirect:
            m_objects[r.U32(8)] = Brush{r.U32(16) & 0x00FFFFFF, r.U32(12) == 1};
            break;
        case emf::kExtCreateFontIndirectW: {
            if (!r.Has(12, emf::kLogFontWSize))
                break;
            LogFont lf;
            const long long h = r.I32(12);
            lf.height = int(std::clamp<long long>(h < 0 ? -m_map.H(-h) : m_map.H(h), -LogFont::kMaxPixelHeight, LogFont::kMaxPixelHeight));
            if (h != 0 && lf.height == 0)
                lf.height = h < 0 ? -1 : 1;
            lf.weight = r.I32(28);
            lf.italic = r.U8(32) != 0;
            lf.underline = r.U8(33) != 0;
            lf.strikeOut = r.U8(34) != 0;
            lf.charSet = r.U8(35);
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
        case emf::kSaveDc:
            m_s.Save();
            m_saved.push_back({m_brush, m_fillMode});
            ++m_saves;
            break;
        case emf::kRestoreDc:
            if (m_saves > 0) {
                m_s.Restore();
                m_brush = m_saved.back().first;
                m_fillMode = m_saved.back().second;
                m_saved.pop_back();
                --m_saves;
            }
            break;
        case emf::kPolygon: Polygons(r, false, false); break;
        case emf::kPolygon16: Polygons(r, false, true); break;
        case emf::kPolyPolygon: Polygons(r, true, false); break;
        case emf::kPolyPolygon16: Polygons(r, true, true); break;
        case emf::kMoveToEx: m_s.MoveTo(m_map.P(r.I32(8), r.I32(12))); break;
        case emf::kLineTo: m_s.LineTo(m_map.P(r.I32(8), r.I32(12))); break;
        case emf::kArc:
            m_s.Arc(m_map.R(r.RectL(8)), m_map.P(r.I32(24), r.I32(28)), m_map.P(r.I32(32), r.I32(36)));
            break;
        case emf::kRectangle: {
            Rect b = m_map.R(r.RectL(8));
            if (!m_brush.null)
                m_s.FillRect(b, m_brush.color);
            Outline(b);
            break;
        }
        case emf::kEllipse: {
            Rect b = m_map.R(r.RectL(8));
            m_s.Arc(b, Point{b.left, b.top}, Point{b.left, b.top});
            break;
        }
        case emf::kExtSelectClipRgn: Clip(r); break;
        case emf::kExtTextOutW: Text(r); break;
        case emf::kStretchDiBits: Stretch(r); break;
        default: break;   // records this drawing layer has no use for are skipped
        }
    }

    void Select(std::uint32_t index)
    {
        if (index & emf::kStockObject) {
            switch (index) {
            case emf::kStockNullPen: m_s.SelectPen(Pen{PenStyle::Null, 1, 0}); break;
            case emf::kStockBlackPen: m_s.SelectPen(Pen{}); break;
            case emf::kStockWhitePen: m_s.SelectPen(Pen{PenStyle::Solid, 1, 0x00FFFFFF}); break;
            case emf::kStockNullBrush: m_brush = Brush{0, true}; break;
            case emf::kStockWhiteBrush: m_brush = Brush{0x00FFFFFF, false}; break;
            default:
                if (index >= (emf::kStockObject | 10) && index <= (emf::kStockObject | 17))
                    m_s.SelectFont(nullptr);
                break;
            }
            return;
        }
        auto it = m_objects.find(index);
        if (it == m_objects.end())
            return;
        if (auto* p = std::get_if<Pen>(&it->second))
            m_s.SelectPen(*p);
        else if (auto* f = std::get_if<FontHandle>(&it->second))
            m_s.SelectFont(*f);
        else if (auto* b = std::get_if<Brush>(&it->second))
            m_brush = *b;
    }

    // POLYGON(16) and POLYPOLYGON(16): bounds, [polygon count,] point count, [counts,] points.
    void Polygons(const emf::RecordReader& r, bool many, bool shortPoints)
    {
        const std::uint32_t nPolys = many ? r.U32(24) : 1;
        const std::uint32_t nPoints = r.U32(many ? 28 : 24);
        const std::size_t countsAt = many ? 32 : 28;
        const std::size_t pointSize = shortPoints ? 4 : 8;
        if (nPolys == 0 || !r.Has(countsAt, std::size_t(nPolys) * (many ? 4 : 0)))
            return;
        const std::size_t pointsAt = countsAt + std::size_t(nPolys) * (many ? 4 : 0);
        if (!r.Has(pointsAt, std::size_t(nPoints) * pointSize))
            return;
        std::vector<std::vector<Point>> polygons;
        std::size_t next = 0;
        for (std::uint32_t i = 0; i < nPolys; ++i) {
            const std::size_t n = many ? r.U32(countsAt + std::size_t(i) * 4) : nPoints;
            if (n > nPoints - next)
                return;
            std::vector<Point> poly;
            poly.reserve(n);
            for (std::size_t k = 0; k < n; ++k, ++next) {
                const std::size_t at = pointsAt + next * pointSize;
                poly.push_back(shortPoints ? m_map.P(std::int16_t(r.U16(at)), std::int16_t(r.U16(at + 2)))
                                           : m_map.P(r.I32(at), r.I32(at + 4)));
            }
            polygons.push_back(std::move(poly));
        }
        m_s.Polygon(polygons, m_brush.null ? std::nullopt : std::optional<ColorRef>(m_brush.color), m_fillMode);
    }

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
        if (cb >= 32 && r.Has(16, cb)) {
            const std::uint32_t n = r.U32(16 + 8);
            if (std::size_t(n) * 16 <= cb - 32) {
                std::vector<Rect> rects;
                rects.reserve(n);
                for (std::uint32_t i = 0; i < n; ++i)
                    rects.push_back(m_map.R(r.RectL(48 + std::size_t(i) * 16)));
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
        if (m_outerClip)
            rgn = rgn->Intersect(*m_outerClip);
        m_s.SelectClipRegion(&*rgn);
    }

    void Text(const emf::RecordReader& r)
    {
        const Point ref = m_map.P(r.I32(36), r.I32(40));
        const std::uint32_t n = r.U32(44), offString = r.U32(48), options = r.U32(52), offDx = r.U32(72);
        if (n == 0 || n > (1u << 20) || !r.Has(offString, std::size_t(n) * 2))
            return;
        std::u16string text(n, u'\0');
        for (std::uint32_t i = 0; i < n; ++i)
            text[i] = char16_t(r.U16(offString + i * 2));
        std::vector<int> dx;
        if (offDx != 0 && r.Has(offDx, std::size_t(n) * 4)) {
            dx.resize(n);
            for (std::uint32_t i = 0; i < n; ++i)
                dx[i] = m_map.W(r.I32(offDx + i * 4));
        }
        std::optional<Rect> clip;
        if (options & emf::kEtoClipped)
            clip = m_map.R(r.RectL(56));
        m_s.TextOut(ref, text, dx.empty() ? nullptr : &dx, clip ? &*clip : nullptr);
    }

    void Stretch(const emf::RecordReader& r)
    {
        const std::int32_t xDest = r.I32(24), yDest = r.I32(28), xSrc = r.I32(32), ySrc = r.I32(36);
        const std::int32_t cxSrc = r.I32(40), cySrc = r.I32(44);
        const std::uint32_t rop = r.U32(68);
        const std::int32_t cxDest = r.I32(72), cyDest = r.I32(76);
        auto bm = ReadDib(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60));
        if (!bm)
            return;
        // The source rectangle counts from the bitmap's bottom-left corner.
        auto clampInt = [](long long v) { return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
        const long long top = (long long)bm->Height() - ySrc - cySrc;
        Rect src{xSrc, clampInt(top), clampInt((long long)xSrc + cxSrc), clampInt(top + cySrc)};
        Rect dest{m_map.X(xDest), m_map.Y(yDest), m_map.X((long long)xDest + cxDest), m_map.Y((long long)yDest + cyDest)};
        if (rop == std::uint32_t(RasterOp::Copy)) {
            m_s.StretchBitmap(dest, *bm, src);
            return;
        }
        if (rop != std::uint32_t(RasterOp::And) && rop != std::uint32_t(RasterOp::Or))
            return;
        Rect s = src.Intersect(Rect{0, 0, bm->Width(), bm->Height()});
        if (s.IsEmpty() || dest.Width() <= 0 || dest.Height() <= 0)
            return;
        auto part = Bitmap::Create(s.Width(), s.Height());
        if (!part)
            return;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                part->SetPixel(x, y, bm->GetPixel(s.left + x, s.top + y));
        Bitmap scaled = (dest.Width() == s.Width() && dest.Height() == s.Height()) ? std::move(*part)
                                                                                    : Resize(*part, dest.Width(), dest.Height());
        m_s.Blit(dest, scaled, Point{0, 0}, RasterOp(rop));
    }

    SurfaceBase& m_s;
    const Metafile& m_mf;
    Mapping m_map;
    std::map<std::uint32_t, Object> m_objects;
    Brush m_brush;
    PolyFillMode m_fillMode = PolyFillMode::Alternate;
    std::vector<std::pair<Brush, PolyFillMode>> m_saved;
    int m_saves = 0;
    std::optional<Region> m_outerClip;
};

} // namespace

void MetafilePlayer::Play(SurfaceBase& target, const Metafile& mf, const Rect& dest)
{
    if (dest.Width() == 0 || dest.Height() == 0)
        return;
    Player p(target, mf, dest);
    p.Run();
}

} // namespace zm::gdi
