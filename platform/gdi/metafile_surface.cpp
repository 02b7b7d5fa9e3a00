/*
 * Turns drawing calls into a stream of EMF records held in memory, then puts a header in front and
 * hands the whole back as a metafile, also writing it to disk when a path was given. A drawing
 * call first brings the recorded pen, font, colours and clip in line with the surface's state,
 * then appends its own record and widens the running bounds. The header comes last because it
 * needs the record count, the bounds and the total size. Rectangles are half-open while drawing,
 * but bounds in records and in the header are inclusive, so conversions by one recur throughout.
 */
#include "platform/gdi/metafile_surface.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>

#include "platform/gdi/emf_format.h"
#include "platform/fso/atomic_file_writer.h"
#include "platform/fso/native_path.h"
#include "platform/text/utf.h"

namespace zm::gdi {
namespace {

// The reference display: its size in pixels at 96 dpi and in millimetres.
constexpr int kRefWidthPx = 1920;
// Written into the header as the device size; the millimetres are worked out from it and the
// recording's resolution when the recording closes.
constexpr int kRefHeightPx = 1080;

// Coordinates are computed in 64 bits and clamped here, so a right edge of INT32_MAX plus one
// stays INT32_MAX instead of wrapping to a negative number.
int Sat(long long v) { return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

// A 24-bit DIB header for STRETCHDIBITS.
void WriteBitmapInfo(emf::RecordWriter& w, int width, int height)
{
    // The fields add up to the 40 bytes stated first, which WriteStretch relies on for its
    // offsets. The height is written positive, meaning the rows follow bottom-up.
    w.U32(40).I32(width).I32(height).U16(1).U16(24).U32(0);
    w.U32(std::uint32_t(Bitmap::StrideFor(width) * std::size_t(height))).I32(0).I32(0).U32(0).U32(0);
}

// Keeps a shadow copy of what the written records have selected, so a state record is emitted only
// where the surface's state differs from it. Drawing methods must call Sync before adding their
// own record, or that record would play back with the previous pen, font or clip.
class MetafileRecorder final : public Device {
public:
    MetafileRecorder(std::unique_ptr<fso::AtomicFileWriter> file, int dpiX, int dpiY, std::optional<Rect> frame,
                     std::u16string description)
        : m_file(std::move(file)), m_dpiX(dpiX), m_dpiY(dpiY), m_frame(frame),
          m_description(std::move(description))
    {
    }
    ~MetafileRecorder() override
    {
        // A recording dropped without an explicit Close is still finished here, so its file gets
        // written; the resulting metafile and any write failure are discarded.
        if (!m_closed)
            Close();
    }

    DeviceTechnology Technology() const override { return DeviceTechnology::Metafile; }
    int LogPixelsX() const override { return m_dpiX; }
    int LogPixelsY() const override { return m_dpiY; }

    void FillRect(const SurfaceState& st, const Rect& r, ColorRef c) override
    {
        if (r.IsEmpty())
            return;
        // A one-pixel bitmap stretched over the rectangle: fills exactly [left, right) x
        // [top, bottom) in every reader, without brushes or pen-inclusive rectangle rules.
        auto one = Bitmap::Create(1, 1, c);
        // The destination may have any size, as the single source pixel is stretched over all of
        // it and the record stays small.
        WriteStretch(st, r, *one, Rect{0, 0, 1, 1}, RasterOp::Copy);
    }

    void Arc(const SurfaceState& st, const Rect& box, Point start, Point end) override
    {
        // An arc has no interior to fill, so without a pen it leaves no record and does not widen
        // the bounds.
        if (st.pen.style == PenStyle::Null)
            return;
        Sync(st);
        emf::RecordWriter w(emf::kArc);
        w.RectL(box).I32(start.x).I32(start.y).I32(end.x).I32(end.y);
        Add(w);
        // The record keeps the box as given, but the bounds need ordered corners, since swapped
        // ones would count as an empty rectangle.
        IncludeStroke(st, Rect{std::min(box.left, box.right), std::min(box.top, box.bottom),
                           std::max(box.left, box.right), std::max(box.top, box.bottom)});
    }

    void Polygon(const SurfaceState& st, const std::vector<std::vector<Point>>& polygons,
                 std::optional<ColorRef> fill, PolyFillMode fillMode) override
    {
        // Polygons with fewer than two points are left out here, so that the polygon count, the
        // point counts and the coordinates written below all come from the same list.
        std::vector<const std::vector<Point>*> drawn;
        std::size_t points = 0;
        for (const auto& poly : polygons)
            if (poly.size() >= 2) {
                drawn.push_back(&poly);
                points += poly.size();
            }
        const bool stroked = st.pen.style != PenStyle::Null;
        // The limit of 16,777,216 points keeps the coordinates, at 8 bytes a point, within 128
        // MiB, so the record's size fits its 32-bit fields.
        if (drawn.empty() || (!fill && !stroked) || points > (std::size_t(1) << 24))
            return;
        Sync(st);
        SyncBrush(fill);
        // The tracked mode starts as Alternate, so a recording that uses nothing else carries no
        // fill mode record.
        if (m_fillMode != fillMode) {
            emf::RecordWriter w(emf::kSetPolyFillMode);
            w.U32(std::uint32_t(fillMode));
            Add(w);
            m_fillMode = fillMode;
        }
        // Starts inside out, so the first point sets all four edges. At least one point exists
        // because an empty list has already returned.
        Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (const auto* poly : drawn)
            for (const Point& p : *poly) {
                box.left = std::min(box.left, p.x);
                box.top = std::min(box.top, p.y);
                box.right = std::max(box.right, p.x);
                box.bottom = std::max(box.bottom, p.y);
            }
        emf::RecordWriter w(emf::kPolyPolygon);
        w.RectL(box).U32(std::uint32_t(drawn.size())).U32(std::uint32_t(points));
        for (const auto* poly : drawn)
            w.U32(std::uint32_t(poly->size()));
        for (const auto* poly : drawn)
            for (const Point& p : *poly)
                w.I32(p.x).I32(p.y);
        Add(w);
        // The box holds the outermost points themselves, so one is added to the right and bottom
        // to make it half-open before the pen's width is applied.
        IncludeStroke(st, Rect{box.left, box.top, Sat(box.right + 1LL), Sat(box.bottom + 1LL)});
    }

    void Blit(const SurfaceState& st, const Rect& dest, const Bitmap& src, Point srcOrigin, RasterOp op) override
    {
        // A blit is one to one, so the source rectangle takes its size from the destination.
        Rect s = Rect{srcOrigin.x, srcOrigin.y, Sat((long long)srcOrigin.x + dest.Width()),
                      Sat((long long)srcOrigin.y + dest.Height())};
        Rect inside = s.Intersect(Rect{0, 0, src.Width(), src.Height()});
        if (inside.IsEmpty())
            return;
        // Whatever was cut off the source's left and top shifts the destination by the same
        // amount. With a source origin of -3, a destination left of 10, a width of 8 and a bitmap
        // 20 wide, the source [-3, 5) becomes [0, 5) and the destination [13, 18).
        Rect d{Sat((long long)dest.left + inside.left - s.left), Sat((long long)dest.top + inside.top - s.top), 0, 0};
        d.right = Sat((long long)d.left + inside.Width());
        d.bottom = Sat((long long)d.top + inside.Height());
        WriteStretch(st, d, src, inside, op);
    }

    void StretchBitmap(const SurfaceState& st, const Rect& dest, const Bitmap& src, const Rect& srcRect) override
    {
        Rect s = srcRect.Intersect(Rect{0, 0, src.Width(), src.Height()});
        // The destination is tested for zero extents rather than for emptiness, so a reversed
        // rectangle passes and its negative width or height reaches the record.
        if (s.IsEmpty() || dest.Width() == 0 || dest.Height() == 0)
            return;
        WriteStretch(st, dest, src, s, RasterOp::Copy);
    }

    std::optional<Metafile> Close()
    {
        // A second call returns nullopt, which also keeps the destructor from writing the file
        // again.
        if (m_closed)
            return std::nullopt;
        // Objects still selected are deleted before EOF, as a closed device context would.
        for (auto& [index, used] : m_objects)
            if (used) {
                emf::RecordWriter d(emf::kDeleteObject);
                d.U32(index);
                Add(d);
            }
        emf::RecordWriter eof(emf::kEof);
        // These three fields follow the 8-byte record header: no palette entries, their offset,
        // and the record's own size of 20 repeated at its end.
        eof.U32(0).U32(16).U32(20);
        Add(eof);
        // Set only after the deletions and EOF are in, because Add drops everything once this is
        // true.
        m_closed = true;

        const bool drawn = m_bounds.has_value();
        // With inclusive edges, a right of -1 beside a left of 0 means that nothing was drawn; a
        // zero rectangle would claim one pixel.
        const Rect bounds = drawn ? *m_bounds : Rect{0, 0, -1, -1};
        // Pixels become hundredths of a millimetre at 2540 to the inch. The inclusive right and
        // bottom get one added first: pixels 0 to 95 at 96 dpi give 0 to 2540, a full inch.
        Rect frame = m_frame ? *m_frame
                             : (drawn ? Rect{int(bounds.left * 2540LL / m_dpiX), int(bounds.top * 2540LL / m_dpiY),
                                             int((bounds.right + 1LL) * 2540 / m_dpiX),
                                             int((bounds.bottom + 1LL) * 2540 / m_dpiY)}
                                      : Rect{0, 0, -1, -1});
        emf::RecordWriter h(emf::kHeader);
        h.RectL(bounds).RectL(frame).U32(emf::kSignature).U32(0x10000);
        // The total size is unknown until the header is finished, so its place is remembered,
        // filled with zero, and patched once header and body are joined.
        const std::size_t totalAt = h.Size();
        // The record count adds one for this header. The handle count is the next free index,
        // which also covers the reserved index 0: two objects created give 3.
        h.U32(0).U32(std::uint32_t(m_records + 1)).U16(std::uint16_t(std::min<std::uint32_t>(m_nextIndex, 0xFFFF))).U16(0);
        // The length is in UTF-16 units, embedded NULs included. The text directly follows the
        // fixed header, so its offset is that header's size, or 0 when there is no text.
        h.U32(std::uint32_t(m_description.size())).U32(m_description.empty() ? 0 : std::uint32_t(emf::kHeaderSize));
        h.U32(0);
        // Rounded to the nearest millimetre: 1920 pixels at 96 dpi give (487680 + 480) / 960 =
        // 508. The micrometre fields below hold the finer value, 508000.
        const int mmX = int((kRefWidthPx * 254LL + m_dpiX * 5) / (m_dpiX * 10));
        const int mmY = int((kRefHeightPx * 254LL + m_dpiY * 5) / (m_dpiY * 10));
        h.I32(kRefWidthPx).I32(kRefHeightPx).I32(mmX).I32(mmY);
        h.U32(0).U32(0).U32(0);
        h.I32(int(kRefWidthPx * 25400LL / m_dpiX)).I32(int(kRefHeightPx * 25400LL / m_dpiY));
        h.Text(m_description);
        std::vector<std::uint8_t> header = h.Finish();
        std::vector<std::uint8_t> bytes;
        bytes.reserve(header.size() + m_body.size());
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), m_body.begin(), m_body.end());
        const std::uint32_t total = std::uint32_t(bytes.size());
        std::memcpy(bytes.data() + totalAt, &total, 4);
        m_body.clear();

        if (m_file) {
            // The old file stays whole until the new one is complete: a failed write keeps it.
            std::unique_ptr<fso::AtomicFileWriter> file = std::move(m_file);
            if (!file->Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ||
                !file->Commit())
                return std::nullopt;
        }
        std::optional<Metafile> recorded;
        Metafile::FromBytes(std::move(bytes), recorded);
        return recorded;
    }

    // Reports the reference display's size to the surface; the recorder itself does not cut
    // drawing to it.
    Rect Bounds() const override { return Rect{0, 0, kRefWidthPx, kRefHeightPx}; }

    void Line(const SurfaceState& st, Point from, Point to) override
    {
        Sync(st);
        // A line starting where the last one ended needs no move, so (0,0)-(10,0) followed by
        // (10,0)-(10,5) gives one move and two line records. The position starts unset, so the
        // first line moves even from the origin.
        if (!(m_position && *m_position == from)) {
            emf::RecordWriter m(emf::kMoveToEx);
            m.I32(from.x).I32(from.y);
            Add(m);
        }
        emf::RecordWriter l(emf::kLineTo);
        l.I32(to.x).I32(to.y);
        Add(l);
        m_position = to;
        IncludeStroke(st, Rect{std::min(from.x, to.x), std::min(from.y, to.y), Sat(std::max(from.x, to.x) + 1LL),
                           Sat(std::max(from.y, to.y) + 1LL)});
    }

    void TextRun(const SurfaceState& st, Point origin, std::u16string_view text, const std::vector<int>& advances,
                 const Rect* clipRect) override
    {
        // Text is the one kind of drawing that needs the font selected. The state must hold a
        // font, and advances must have an entry for each UTF-16 unit of the text.
        Sync(st, true);
        long long width = 0;
        for (size_t i = 0; i < text.size(); ++i)
            width += advances[i];
        // The box runs from the origin down by the font's height and right by the sum of the
        // advances; it serves the bounds and is not a clip.
        const int height = st.font->Metrics().height;
        emf::RecordWriter w(emf::kExtTextOutW);
        Rect box{origin.x, origin.y, Sat(origin.x + width), Sat((long long)origin.y + height)};
        if (clipRect)
            box = box.Intersect(*clipRect);
        const Rect drawn = ClipToRegion(st, box);
        w.RectL(drawn.IsEmpty() ? Rect{0, 0, -1, -1} : Rect{drawn.left, drawn.top, drawn.right - 1, drawn.bottom - 1});
        // The two scales are hundredths of a millimetre per pixel, about 26.46 at 96 dpi.
        w.U32(emf::kGmCompatible).F32(2540.0f / float(m_dpiX)).F32(2540.0f / float(m_dpiY));
        // EmrText: reference point, count, string offset, options, clip rectangle, dx offset.
        const std::size_t fixed = 76;
        // Rounded up to a multiple of 4 so the advances start aligned: three characters take 6
        // bytes, padded to 8, which puts the advances at offset 84. It must match the Pad4 below.
        const std::size_t stringBytes = (text.size() * 2 + 3) / 4 * 4;
        w.I32(origin.x).I32(origin.y).U32(std::uint32_t(text.size())).U32(std::uint32_t(fixed));
        w.U32(clipRect ? emf::kEtoClipped : 0);
        w.RectL(clipRect ? *clipRect : Rect{});
        w.U32(std::uint32_t(fixed + stringBytes));
        w.Text(text).Pad4();
        for (size_t i = 0; i < text.size(); ++i)
            w.I32(advances[i]);
        Add(w);
        Include(drawn);
    }

private:
    // Writes the records that bring the recorded state in line with the surface's state,
    // so selections, saves and restores all come out as plain selections.
    void Sync(const SurfaceState& st, bool withFont = false)
    {
        // The new pen is created and selected before the old one is deleted, so no record deletes
        // an object still in use. A first pen gets index 1, a second gets 2 and frees 1, and the
        // next object created takes 1 again. The font and the brush follow the same order.
        if (!m_pen || !(*m_pen == st.pen)) {
            std::uint32_t old = m_penIndex;
            if (st.pen.style == PenStyle::Null) {
                Select(emf::kStockNullPen);
                m_penIndex = 0;
            } else {
                m_penIndex = Allocate();
                emf::RecordWriter w(emf::kCreatePen);
                // Negative widths are written as 0, which still draws one pixel wide.
                w.U32(m_penIndex).U32(0).I32(std::max(0, st.pen.width)).I32(0).U32(st.pen.color);
                Add(w);
                Select(m_penIndex);
            }
            Release(old);
            m_pen = st.pen;
        }
        // Compares the fonts' descriptions rather than their handles, so another handle to an
        // equal font writes nothing.
        if (withFont && (!m_font || !(m_font->Logical() == st.font->Logical()))) {
            std::uint32_t old = m_fontIndex;
            m_fontIndex = Allocate();
            const LogFont& lf = st.font->Logical();
            emf::RecordWriter w(emf::kExtCreateFontIndirectW);
            w.U32(m_fontIndex);
            w.I32(lf.height).I32(lf.width).I32(lf.escapement).I32(lf.orientation).I32(lf.weight);
            w.U8(lf.italic).U8(lf.underline).U8(lf.strikeOut).U8(lf.charSet);
            w.U8(lf.outPrecision).U8(lf.clipPrecision).U8(lf.quality).U8(lf.pitchAndFamily);
            std::u16string face(text::CutWhole(lf.faceName, LogFont::kMaxFaceName));
            // The name field has a fixed length of 32 UTF-16 units, so a shorter name is filled up
            // with NULs.
            face.resize(32, u'\0');
            w.Text(face);
            Add(w);
            Select(m_fontIndex);
            Release(old);
            m_font = st.font;
        }
        // The tracked colours and background mode start as black on opaque white, the state
        // playback begins with, so these records appear only on a change.
        if (m_textColor != st.textColor) {
            emf::RecordWriter w(emf::kSetTextColor);
            w.U32(st.textColor);
            Add(w);
            m_textColor = st.textColor;
        }
        if (m_bkColor != st.backgroundColor) {
            emf::RecordWriter w(emf::kSetBkColor);
            w.U32(st.backgroundColor);
            Add(w);
            m_bkColor = st.backgroundColor;
        }
        if (m_bkMode != st.backgroundMode) {
            emf::RecordWriter w(emf::kSetBkMode);
            w.U32(std::uint32_t(st.backgroundMode));
            Add(w);
            m_bkMode = st.backgroundMode;
        }
        // Having no clip equals the initial value of m_clip, so the separate flag is what makes
        // the first call write a reset.
        if (!m_clipWritten || m_clip != st.clip) {
            // A region is written as "reset, then intersect": some readers take a copy-mode
            // record as a reset whatever region it carries.
            emf::RecordWriter reset(emf::kExtSelectClipRgn);
            // A copy with zero bytes of region data removes the clip.
            reset.U32(0).U32(emf::kRgnCopy);
            Add(reset);
            if (st.clip) {
                emf::RecordWriter w(emf::kExtSelectClipRgn);
                const auto& rects = st.clip->Rects();
                const Rect box = st.clip->ClipBox();
                // The region data is a 32-byte header and 16 bytes for each rectangle, so three
                // rectangles make 80 bytes.
                w.U32(std::uint32_t(32 + 16 * rects.size())).U32(emf::kRgnAnd);
                w.U32(32).U32(1).U32(std::uint32_t(rects.size())).U32(std::uint32_t(16 * rects.size())).RectL(box);
                for (const Rect& r : rects)
                    w.RectL(r);
                Add(w);
            }
            m_clip = st.clip;
            m_clipWritten = true;
        }
    }

    // Brushes are only used by polygons, so they are brought in line there alone.
    void SyncBrush(std::optional<ColorRef> fill)
    {
        // No fill is a value of its own and equals the initial m_brush, so the flag is needed to
        // get the null brush selected the first time.
        if (m_brushWritten && m_brush == fill)
            return;
        const std::uint32_t old = m_brushIndex;
        if (!fill) {
            Select(emf::kStockNullBrush);
            m_brushIndex = 0;
        } else {
            m_brushIndex = Allocate();
            emf::RecordWriter w(emf::kCreateBrushIndirect);
            w.U32(m_brushIndex).U32(emf::kBrushSolid).U32(*fill & 0x00FFFFFF).U32(0);
            Add(w);
            Select(m_brushIndex);
        }
        Release(old);
        m_brush = fill;
        m_brushWritten = true;
    }

    // Shared by fills, blits and stretches. The source rectangle must already lie within the
    // bitmap, since its rows are read without further checks. The destination may be reversed: its
    // signed extents are recorded as they are, and only the bounds use the ordered copy.
    void WriteStretch(const SurfaceState& st, const Rect& dest, const Bitmap& src, const Rect& s, RasterOp op)
    {
        Sync(st);
        // Only the source rectangle's pixels are stored, so the record's source origin is 0.
        const int w = s.Width(), hgt = s.Height();
        const std::size_t stride = Bitmap::StrideFor(w);
        emf::RecordWriter r(emf::kStretchDiBits);
        Rect n{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom), std::max(dest.left, dest.right),
               std::max(dest.top, dest.bottom)};
        const Rect drawn = ClipToRegion(st, n);
        r.RectL(drawn.IsEmpty() ? Rect{0, 0, -1, -1} : Rect{drawn.left, drawn.top, drawn.right - 1, drawn.bottom - 1});
        r.I32(dest.left).I32(dest.top).I32(0).I32(0).I32(w).I32(hgt);
        // The fixed fields end at byte 80, where the 40-byte bitmap header starts, and the pixels
        // follow at 120. Adding a field before them would shift all these offsets.
        r.U32(80).U32(40).U32(120).U32(std::uint32_t(stride * hgt)).U32(0).U32(std::uint32_t(op));
        r.I32(dest.Width()).I32(dest.Height());
        WriteBitmapInfo(r, w, hgt);
        // Rows go out last to first to suit the positive height in the bitmap header. Each is
        // padded to 4 bytes, so five pixels take 15 bytes plus 1, in step with the stride used for
        // the declared size.
        for (int y = hgt - 1; y >= 0; --y)
            r.Bytes(src.Row(s.top + y) + std::size_t(s.left) * 3, std::size_t(w) * 3).Pad4();
        Add(r);
        Include(drawn);
    }

    // Hands out the lowest freed index before taking a new one, which keeps the handle table
    // small. Pens, fonts and brushes share these numbers, and 0 is never given out.
    std::uint32_t Allocate()
    {
        for (auto& [index, used] : m_objects)
            if (!used) {
                used = true;
                return index;
            }
        const std::uint32_t index = m_nextIndex++;
        m_objects[index] = true;
        return index;
    }
    void Select(std::uint32_t index)
    {
        emf::RecordWriter w(emf::kSelectObject);
        w.U32(index);
        Add(w);
    }
    void Release(std::uint32_t index)
    {
        // Index 0 stands for a stock object or for nothing selected yet, neither of which may be
        // deleted.
        if (index == 0)
            return;
        emf::RecordWriter w(emf::kDeleteObject);
        w.U32(index);
        Add(w);
        m_objects[index] = false;
    }

    // The one way into the body, so the record count stays in step with the bytes.
    void Add(emf::RecordWriter& w)
    {
        if (m_closed)
            return;   // drawing after Close is ignored
        auto bytes = w.Finish();
        m_body.insert(m_body.end(), bytes.begin(), bytes.end());
        ++m_records;
    }

    // Uses the region's enclosing box, so for a region of several rectangles the bounds can be
    // larger than what is visible.
    static Rect ClipToRegion(const SurfaceState& st, const Rect& r) { return st.clip ? r.Intersect(st.clip->ClipBox()) : r; }

    void IncludeStroke(const SurfaceState& st, const Rect& r)
    {
        // Half the pen's width, rounded up, on each side: width 1 gives 1, 4 gives 2 and 5 gives
        // 3. Widths of 0 and below count as 1.
        const long long half = (std::max(1LL, (long long)st.pen.width) + 1) / 2;
        Include(ClipToRegion(st, Rect{Sat(r.left - half), Sat(r.top - half), Sat(r.right + half), Sat(r.bottom + half)}));
    }

    // Bounds are stored inclusive.
    void Include(const Rect& r)
    {
        if (r.IsEmpty())
            return;
        // The half-open [10, 20) is kept as 10 to 19; Close adds the one back when it derives the
        // frame.
        Rect inc{r.left, r.top, Sat(r.right - 1LL), Sat(r.bottom - 1LL)};
        if (!m_bounds) {
            m_bounds = inc;
            return;
        }
        m_bounds->left = std::min(m_bounds->left, inc.left);
        m_bounds->top = std::min(m_bounds->top, inc.top);
        m_bounds->right = std::max(m_bounds->right, inc.right);
        m_bounds->bottom = std::max(m_bounds->bottom, inc.bottom);
    }

    // Null when recording to memory only.
    std::unique_ptr<fso::AtomicFileWriter> m_file;
    int m_dpiX;
    int m_dpiY;
    std::optional<Rect> m_frame;
    std::u16string m_description;
    // The finished records after the header, in drawing order.
    std::vector<std::uint8_t> m_body;
    std::uint32_t m_records = 0;
    bool m_closed = false;
    std::optional<Rect> m_bounds;

    // What the records written so far have selected.
    std::map<std::uint32_t, bool> m_objects;
    // One past the highest index handed out so far.
    std::uint32_t m_nextIndex = 1;
    std::optional<Pen> m_pen;
    std::uint32_t m_penIndex = 0;
    FontHandle m_font;
    std::uint32_t m_fontIndex = 0;
    std::optional<ColorRef> m_brush;
    bool m_brushWritten = false;
    std::uint32_t m_brushIndex = 0;
    PolyFillMode m_fillMode = PolyFillMode::Alternate;
    ColorRef m_textColor = 0;
    ColorRef m_bkColor = 0x00FFFFFF;
    BackgroundMode m_bkMode = BackgroundMode::Opaque;
    std::optional<Region> m_clip;
    bool m_clipWritten = false;
    std::optional<Point> m_position;
};

} // namespace

MetafileSurface::MetafileSurface(std::unique_ptr<Device> device) : Surface(std::move(device)) {}

// The cast holds because the constructor is private and CreateMetafileSurface, its one friend,
// passes a MetafileRecorder.
std::optional<Metafile> MetafileSurface::Close() { return static_cast<MetafileRecorder&>(GetDevice()).Close(); }

std::unique_ptr<MetafileSurface> CreateMetafileSurface(std::u16string_view path, const Surface* reference,
                                                       const Rect* frameHimetric, std::u16string_view description)
{
    int dpiX = reference ? reference->LogPixelsX() : 96;
    int dpiY = reference ? reference->LogPixelsY() : 96;
    // Both resolutions are divisors in Close, so if either is unusable the pair is replaced,
    // keeping the pixels square.
    if (dpiX <= 0 || dpiY <= 0)
        dpiX = dpiY = 96;
    std::unique_ptr<fso::AtomicFileWriter> file;
    if (!path.empty()) {
        // A NUL inside the path would end it early at the system boundary and name a different
        // file.
        if (path.find(u'\0') != std::u16string_view::npos)
            return nullptr;
        file = std::make_unique<fso::AtomicFileWriter>();
        if (!file->Open(fso::NativePath(path)))
            return nullptr;
    }
    std::optional<Rect> frame;
    if (frameHimetric)
        frame = *frameHimetric;
    // Uses new directly because std::make_unique cannot reach the private constructor. The frame
    // and description are copied, so the caller's need not outlive this call.
    return std::unique_ptr<MetafileSurface>(new MetafileSurface(
        std::make_unique<MetafileRecorder>(std::move(file), dpiX, dpiY, frame, std::u16string(description))));
}

} // namespace zm::gdi
