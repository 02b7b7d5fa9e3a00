/*
 * Draws lines, arcs, polygons, bitmaps and text into an in-memory cairo image that keeps 24-bit
 * colour in 32-bit pixels. Vector drawing goes through one cairo context whose clip is set by
 * ClipChanged, so that call has to come after a clip change and before the next drawing. Outlines
 * are built as a path and finished by Stroke, which applies the pen and uses the path up.
 * GetPixel, ToBitmap and Blit work on the pixel memory itself, so they flush cairo first, and Blit
 * applies the clip on its own. CreateCairoDevice makes the image and hands it to the device, which
 * frees it.
 */
#include "platform/raster/cairo_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <cairo.h>

#include "platform/gdi/font.h"
#include "platform/gdi/font_face.h"
#include "platform/raster/freetype_face.h"

namespace zm::gdi::raster {
namespace {

// cairo keeps coordinates in 24.8 fixed point; farther points are pulled in so nothing wraps.
constexpr double kMaxCairoCoordinate = double(1 << 22);

// The limit is 4194304, half of what 24.8 fixed point can reach, which leaves room for offsets
// added after the clamp.
double C(double v) { return std::clamp(v, -kMaxCairoCoordinate, kMaxCairoCoordinate); }

// cairo takes each channel as a fraction from 0 to 1, so a channel of 51 becomes 0.2.
void SetSource(cairo_t* cr, ColorRef c)
{
    cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
}

// Widths of 1 and below, zero included, give a one-pixel pen; the upper end is held at 65536
// pixels. Line and Stroke both compare the result with 1.0 to tell thin pens from wide ones.
double PenWidth(const Pen& p) { return p.width <= 1 ? 1.0 : double(std::min(p.width, 1 << 16)); }

class CairoDevice final : public RasterDevice {
public:
    // Takes over the caller's reference to the image, which must be a valid image surface; the
    // destructor releases it.
    CairoDevice(cairo_surface_t* image, DeviceTechnology tech, int dpi)
        : m_image(image), m_cr(cairo_create(image)), m_tech(tech), m_dpi(dpi),
          m_width(cairo_image_surface_get_width(image)), m_height(cairo_image_surface_get_height(image))
    {
        // With hinting and metric rounding off, glyph shapes are not fitted to the pixel grid, and
        // the spacing comes from the advances handed to TextRun. cairo copies the options, so they
        // can be destroyed at once.
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(m_cr, fo);
        cairo_font_options_destroy(fo);
    }
    ~CairoDevice() override
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_image);
    }

    DeviceTechnology Technology() const override { return m_tech; }
    int LogPixelsX() const override { return m_dpi; }
    int LogPixelsY() const override { return m_dpi; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

    ColorRef GetPixel(int x, int y) const override
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return kInvalidColor;
        // cairo may hold back drawing, so it has to be flushed before the memory is read. A pixel
        // is laid out as 0x00RRGGBB: 0x00112233 yields red 0x11, green 0x22, blue 0x33.
        cairo_surface_flush(m_image);
        const std::uint32_t v = Pixels(y)[x];
        return Rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

    Bitmap ToBitmap() const override
    {
        auto bm = Bitmap::Create(m_width, m_height);
        if (!bm)
            return Bitmap{};
        cairo_surface_flush(m_image);
        for (int y = 0; y < m_height; ++y) {
            const std::uint32_t* src = Pixels(y);
            std::uint8_t* dst = bm->Row(y);
            // The bitmap stores three bytes per pixel in the order blue, green, red, lowest byte
            // of the cairo pixel first.
            for (int x = 0; x < m_width; ++x, dst += 3) {
                dst[0] = std::uint8_t(src[x]);
                dst[1] = std::uint8_t(src[x] >> 8);
                dst[2] = std::uint8_t(src[x] >> 16);
            }
        }
        return std::move(*bm);
    }

    void FillRect(const SurfaceState&, const Rect& r, ColorRef c) override
    {
        // Corners may come in either order. The edges are whole numbers, hence pixel boundaries,
        // so the fill has no blended border.
        Rect d = Normalised(r).Intersect(Bounds());
        if (d.IsEmpty())
            return;
        SetSource(m_cr, c);
        cairo_rectangle(m_cr, d.left, d.top, d.Width(), d.Height());
        cairo_fill(m_cr);
    }

    // Draws the part of the box's ellipse from the ray through start to the ray through end,
    // counter-clockwise on the screen. The two points only give directions from the centre and
    // need not lie on the ellipse.
    void Arc(const SurfaceState& state, const Rect& box, Point start, Point end) override
    {
        const Pen& pen = state.pen;
        if (pen.style == PenStyle::Null)
            return;
        Rect b = Normalised(box);
        // The path runs through the centres of the box's edge pixels, so a one-pixel pen
        // stays inside the box as the right/bottom-exclusive rule wants.
        const double cx = C((double(b.left) + b.right) / 2.0), cy = C((double(b.top) + b.bottom) / 2.0);
        // A box from 0 to 10 has its centre at 5 and a radius of 4.5, so the path spans 0.5 to 9.5
        // and a one-pixel pen covers 0 to 10. The lower bound of 0.25 keeps a box one pixel wide
        // from giving a zero scale, which cairo treats as an error that stops all later drawing on
        // the context.
        const double rx = std::max(0.25, (double(b.right) - b.left - 1) / 2.0);
        const double ry = std::max(0.25, (double(b.bottom) - b.top - 1) / 2.0);
        // Rays compared in doubled integer coordinates: exact for integer inputs.
        const long long sx = 2LL * start.x - b.left - b.right, sy = 2LL * start.y - b.top - b.bottom;
        const long long ex = 2LL * end.x - b.left - b.right, ey = 2LL * end.y - b.top - b.bottom;
        // The rays coincide when their cross product is zero and their dot product positive; a
        // point at the centre has no direction and counts as the same ray. Either case draws the
        // full ellipse. The doubled coordinates can need 34 bits, so their products would overflow
        // 64 bits.
        const bool sameRay = (sx == 0 && sy == 0) || (ex == 0 && ey == 0) ||
                             ((__int128)sx * ey - (__int128)sy * ex == 0 && (__int128)sx * ex + (__int128)sy * ey > 0);
        // Dividing by the radii turns the ray into an angle on the unit circle, which is what the
        // scaled cairo_arc_negative below expects. With a1 = 0 (right) and an end ray pointing
        // down, a2 = pi/2 becomes -3pi/2, and the arc runs 270 degrees over the top and the left.
        const double a1 = std::atan2(double(sy) / ry, double(sx) / rx);
        double a2 = std::atan2(double(ey) / ry, double(ex) / rx);
        // Counter-clockwise on the screen is decreasing angle with y pointing down.
        if (sameRay)
            a2 = a1 - 2 * std::numbers::pi;
        else if (a2 >= a1)
            a2 -= 2 * std::numbers::pi;
        cairo_new_path(m_cr);
        cairo_save(m_cr);
        cairo_translate(m_cr, cx, cy);
        cairo_scale(m_cr, rx, ry);
        cairo_arc_negative(m_cr, 0, 0, 1, a1, a2);
        // The scale is undone before stroking, or the pen would be stretched with the ellipse. The
        // path survives the restore because cairo does not keep it in the saved state.
        cairo_restore(m_cr);
        if (sameRay)
            cairo_close_path(m_cr);
        Stroke(pen);
    }

    void Polygon(const SurfaceState& state, const std::vector<std::vector<Point>>& polygons,
                 std::optional<ColorRef> fill, PolyFillMode fillMode) override
    {
        // The fill runs along the vertices themselves, so it covers the pixels inside; the
        // outline runs through the vertex pixels' centres, as lines do.
        auto path = [&](double offset) {
            // All polygons go into one path, so the fill rule sees them together and an inner
            // polygon can cut a hole in an outer one. Single points are left out.
            cairo_new_path(m_cr);
            for (const auto& poly : polygons) {
                if (poly.size() < 2)
                    continue;
                cairo_move_to(m_cr, C(poly[0].x + offset), C(poly[0].y + offset));
                for (std::size_t i = 1; i < poly.size(); ++i)
                    cairo_line_to(m_cr, C(poly[i].x + offset), C(poly[i].y + offset));
                cairo_close_path(m_cr);
            }
        };
        if (fill) {
            path(0.0);
            cairo_set_fill_rule(m_cr, fillMode == PolyFillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                                         : CAIRO_FILL_RULE_EVEN_ODD);
            SetSource(m_cr, *fill);
            cairo_fill(m_cr);
        }
        const Pen& pen = state.pen;
        if (pen.style == PenStyle::Null)
            return;
        // cairo_fill has used up the path, so it is built again, now shifted to the pixel centres.
        path(0.5);
        Stroke(pen);
    }

    void Blit(const SurfaceState& state, const Rect& dest, const Bitmap& src, Point srcOrigin, RasterOp op) override
    {
        Rect d = dest.Intersect(Bounds());
        if (d.IsEmpty() || src.IsEmpty())
            return;
        cairo_surface_flush(m_image);
        auto apply = [&](const Rect& part) {
            for (int y = part.top; y < part.bottom; ++y) {
                // Source positions count from the unclipped dest, so cutting the left or top edge
                // skips source pixels instead of shifting the picture: with dest.left at -3 and a
                // source origin of 0, column 0 shows source column 3. Where the source has no
                // pixel, the destination stays as it was.
                const long long sy = (long long)srcOrigin.y + ((long long)y - dest.top);
                if (sy < 0 || sy >= src.Height())
                    continue;
                std::uint32_t* row = Pixels(y);
                const std::uint8_t* srow = src.Row(int(sy));
                for (int x = part.left; x < part.right; ++x) {
                    const long long sx = (long long)srcOrigin.x + ((long long)x - dest.left);
                    if (sx < 0 || sx >= src.Width())
                        continue;
                    const std::uint8_t* p = srow + sx * 3;
                    const std::uint32_t s = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
                    switch (op) {
                    case RasterOp::And: row[x] = 0xFF000000u | (row[x] & s); break;
                    case RasterOp::Or: row[x] = 0xFF000000u | (row[x] | s); break;
                    default: row[x] = 0xFF000000u | s; break;
                    }
                }
            }
        };
        // These writes bypass the context and its clip, so each clip rectangle is cut with the
        // destination here.
        if (state.clip) {
            for (const Rect& c : state.clip->Rects())
                apply(c.Intersect(d));
        } else {
            apply(d);
        }
        // Tells cairo that the memory changed behind its back, so it drops anything it has cached
        // about the image.
        cairo_surface_mark_dirty(m_image);
    }

    void StretchBitmap(const SurfaceState&, const Rect& dest, const Bitmap& src, const Rect& srcRect) override
    {
        Rect s = srcRect.Intersect(Rect{0, 0, src.Width(), src.Height()});
        if (s.IsEmpty() || dest.Width() == 0 || dest.Height() == 0)
            return;
        // The source part is copied into a cairo image of its own, since the bitmap's three-byte
        // pixels do not match cairo's four-byte ones.
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.Width(), s.Height());
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(img);
            return;
        }
        auto* data = cairo_image_surface_get_data(img);
        const int stride = cairo_image_surface_get_stride(img);
        for (int y = 0; y < s.Height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
            const std::uint8_t* p = src.Row(s.top + y) + std::size_t(s.left) * 3;
            for (int x = 0; x < s.Width(); ++x, p += 3)
                row[x] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
        cairo_surface_mark_dirty(img);
        cairo_save(m_cr);
        Rect n = Normalised(dest);
        // The painting below covers the whole clip, so it is first narrowed to the destination, on
        // top of the clip already in force.
        cairo_rectangle(m_cr, C(n.left), C(n.top), C(n.Width()), C(n.Height()));
        cairo_clip(m_cr);
        cairo_translate(m_cr, C(dest.left), C(dest.top));
        // A dest with swapped edges gives a negative scale and so a mirrored picture: left 10,
        // right 0 and a source 5 wide scale by -2, putting source 0 at 10 and source 5 at 0.
        cairo_scale(m_cr, double(dest.Width()) / s.Width(), double(dest.Height()) / s.Height());
        cairo_set_source_surface(m_cr, img, 0, 0);
        cairo_pattern_t* pat = cairo_get_source(m_cr);
        cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
        // Repeats the border pixels outward, so that filtering at the edges does not blend with
        // transparency.
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
        cairo_paint(m_cr);
        // Besides the clip and the scale, this drops the context's reference to the temporary
        // image, so the destroy below frees it.
        cairo_restore(m_cr);
        cairo_surface_destroy(img);
    }

    Rect Bounds() const override { return Rect{0, 0, m_width, m_height}; }

    void ClipChanged(const SurfaceState& state) override
    {
        // cairo_clip can only narrow the current clip, so the old one is removed first. No clip at
        // all means the whole image, whereas an empty region lets nothing through.
        cairo_reset_clip(m_cr);
        if (!state.clip)
            return;
        cairo_new_path(m_cr);
        for (const Rect& r : state.clip->Rects())
            cairo_rectangle(m_cr, C(r.left), C(r.top), C(r.Width()), C(r.Height()));
        if (state.clip->IsEmpty())
            cairo_rectangle(m_cr, 0, 0, 0, 0);
        cairo_clip(m_cr);
    }

    void Line(const SurfaceState& state, Point from, Point to) override
    {
        const Pen& pen = state.pen;
        double x0 = from.x + 0.5, y0 = from.y + 0.5, x1 = to.x + 0.5, y1 = to.y + 0.5;
        const double len = std::hypot(x1 - x0, y1 - y0);
        if (len == 0)
            return;
        // From (2,3) to (5,3) the stroke runs from x = 2.0 to 5.0 at y = 3.5, covering pixels 2, 3
        // and 4 of row 3. Wide pens are not shifted.
        if (PenWidth(pen) <= 1.0) {
            // Thin lines leave their end pixel out: the stroke is moved back half a pixel so
            // it covers exactly the pixels from the start up to the one before the end.
            const double ux = (x1 - x0) / len * 0.5, uy = (y1 - y0) / len * 0.5;
            x0 -= ux, y0 -= uy, x1 -= ux, y1 -= uy;
        }
        cairo_new_path(m_cr);
        cairo_move_to(m_cr, C(x0), C(y0));
        cairo_line_to(m_cr, C(x1), C(y1));
        Stroke(pen);
    }

    // Origin is the top left of the text cell, not the baseline. The state's font must be set, and
    // advances needs an entry for each UTF-16 unit of text.
    void TextRun(const SurfaceState& st, Point origin, std::u16string_view text, const std::vector<int>& advances,
                 const Rect* clipRect) override
    {
        const Font& font = *st.font;
        if (!font.Face())
            return;
        cairo_save(m_cr);
        if (clipRect) {
            Rect c = Normalised(*clipRect);
            cairo_rectangle(m_cr, C(c.left), C(c.top), C(c.Width()), C(c.Height()));
            cairo_clip(m_cr);
        }
        // Running sums give each unit's offset from the origin: advances 7, 5, 6 become 0, 7, 12,
        // 18, the last being the width used for the background and the lines.
        std::vector<long long> pos(text.size() + 1, 0);
        for (size_t i = 0; i < text.size(); ++i)
            pos[i + 1] = pos[i] + advances[i];
        const TextMetrics& m = font.Metrics();
        const double width = double(pos.back());
        if (st.backgroundMode == BackgroundMode::Opaque) {
            SetSource(m_cr, st.backgroundColor);
            cairo_rectangle(m_cr, C(origin.x), C(origin.y), C(width), m.height);
            cairo_fill(m_cr);
        }
        SetSource(m_cr, st.textColor);
        const double baseline = double(origin.y) + m.ascent;
        const int em = font.EmPixels();
        cairo_matrix_t fm;
        // Synthetic italic shears by a fifth: y points down, so the negative term moves what lies
        // above the baseline to the right, 2 pixels at a height of 10.
        cairo_matrix_init(&fm, em, 0, font.SyntheticItalic() ? -0.2 * em : 0.0, em, 0, 0);
        std::vector<PlacedGlyph> placed = LayoutGlyphs(font, text);
        std::vector<cairo_glyph_t> glyphs;
        size_t i = 0;
        // cairo draws with one face at a time, so neighbouring glyphs of the same face go out as
        // one run. Each glyph is placed by the text unit it came from, not by its index in the
        // glyph list.
        while (i < placed.size()) {
            const FontFace* face = placed[i].face;
            glyphs.clear();
            for (; i < placed.size() && placed[i].face == face; ++i)
                glyphs.push_back(cairo_glyph_t{placed[i].glyph, C(origin.x + double(pos[placed[i].unit])), C(baseline)});
            cairo_set_font_face(m_cr, FreeTypeFace::Of(*face).CairoFace(font.SyntheticBold()));
            cairo_set_font_matrix(m_cr, &fm);
            cairo_show_glyphs(m_cr, glyphs.data(), int(glyphs.size()));
        }
        const FontFace& f = *font.Face();
        // Converts font design units to pixels: 100 units at 2048 per em and 16 pixels per em
        // round to 1. The lines take their measures from the font's main face even if other faces
        // supplied glyphs, and are at least one pixel thick.
        auto scaled = [&](int units) { return std::lround(double(units) * em / f.UnitsPerEm()); };
        if (font.Logical().underline) {
            const long t = std::max(1L, scaled(f.UnderlineThickness()));
            cairo_rectangle(m_cr, C(origin.x), C(baseline + scaled(f.UnderlinePosition())), C(width), double(t));
            cairo_fill(m_cr);
        }
        if (font.Logical().strikeOut) {
            const long t = std::max(1L, scaled(f.StrikeoutThickness()));
            cairo_rectangle(m_cr, C(origin.x), C(baseline - scaled(f.StrikeoutPosition())), C(width), double(t));
            cairo_fill(m_cr);
        }
        cairo_restore(m_cr);
    }

private:
    static Rect Normalised(const Rect& r)
    {
        return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom)};
    }

    // Expects the path to be set already on the context, in untransformed coordinates, and leaves
    // the context without one.
    void Stroke(const Pen& pen)
    {
        const double w = PenWidth(pen);
        SetSource(m_cr, pen.color);
        cairo_set_line_width(m_cr, w);
        // Wide pens have round ends and joins, so the quarter arcs and straight sides of a
        // rounded frame meet without notches.
        cairo_set_line_cap(m_cr, w > 1.0 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(m_cr, w > 1.0 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        cairo_stroke(m_cr);
    }

    // Start of row y; the stride is in bytes, so it is added before the cast. The row is not
    // checked, so callers must keep y within the image, and flush cairo before using the memory.
    std::uint32_t* Pixels(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_image) +
                                                std::size_t(y) * cairo_image_surface_get_stride(m_image));
    }

    cairo_surface_t* m_image;
    cairo_t* m_cr;
    DeviceTechnology m_tech;
    int m_dpi;
    int m_width;
    int m_height;
};

} // namespace

std::unique_ptr<RasterDevice> CreateCairoDevice(int width, int height, DeviceTechnology technology, int dpi)
{
    // cairo reports failure through the status of the returned surface, not by a null pointer, and
    // even a failed surface is released with destroy.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    return std::make_unique<CairoDevice>(image, technology, dpi);
}

} // namespace zm::gdi::raster
