/*
 * Turns picture file bytes, from memory, disk or a stream, into a COM object that reports its size
 * in HIMETRIC, draws itself and writes itself back. The load functions fully decode the bytes
 * before they build the object, which holds the decoded picture for drawing and the original bytes
 * for saving, so saving involves no re-encoding. Render sends metafiles to RenderMetafile, and
 * cuts, flips and scales rasters through Crop, DrawScaled and DrawRaster. DrawScaled keeps its
 * last reduction in the object, so whatever replaces the picture must also drop that reduction, as
 * Load does.
 */
#include "platform/ole/std_picture.h"

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/no_type_info.h"
#include "platform/fso/native_path.h"
#include "platform/fso/whole_file_reader.h"
#include "platform/ole/ole_errors.h"
#include "platform/ole/persist_stream.h"
#include "platform/ole/picture_decoder.h"
#include "platform/ole/std_picture_object.h"
#include "platform/ole/stream_reader.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Own data of a picture in a stream, little-endian: u16 version (1), i16 picture type, u32
// byte count, then the picture's file bytes (none for an empty picture).
constexpr std::uint16_t kStreamVersion = 1;
// Largest picture file accepted, from a stream or from disk.
constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t(256) << 20;
// Rasters get their HIMETRIC size from this resolution; metafiles report a size of their own.
constexpr int kScreenDpi = 96;

// Pixels to HIMETRIC at the screen's resolution, rounded up so that converting back with
// integer division (as drawing does) gives the same pixel count.
std::int32_t PixelsToHimetric(int pixels)
{
    // One pixel is 26.46 HIMETRIC and becomes (2540 + 95) / 96 = 27; going back, 27 * 96 / 2540
    // gives 1, whereas a truncated 26 would give 0. The product is taken in 64 bits because pixels
    // * 2540 can exceed an int.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(pixels) * 2540 + kScreenDpi - 1) / kScreenDpi);
}

// A raster cut to a pixel rectangle and flipped as asked.
DecodedRaster Crop(const DecodedRaster& r, const zm::gdi::Rect& src, bool flipX, bool flipY)
{
    DecodedRaster out;
    // The result of Create is dereferenced unchecked, and src is not checked against the raster.
    // The caller must pass a non-empty rectangle inside it; Render has cut and tested src by then.
    out.bitmap = *zm::gdi::Bitmap::Create(src.Width(), src.Height(), 0);
    // An empty mask means that the whole raster is opaque, so the copy gets a mask only when the
    // source has one.
    bool masked = !r.mask.empty();
    if (masked)
        out.mask.assign(static_cast<std::size_t>(src.Width()) * src.Height(), 0);
    const int sw = r.bitmap.Width();
    for (int y = 0; y < src.Height(); ++y) {
        // Flipping counts back from the last row inside src: with top 10 and bottom 20, output row
        // 0 reads row 19 and output row 9 reads row 10.
        int sy = flipY ? src.bottom - 1 - y : src.top + y;
        const std::uint8_t* from = r.bitmap.Row(sy);
        std::uint8_t* to = out.bitmap.Row(y);
        for (int x = 0; x < src.Width(); ++x) {
            int sx = flipX ? src.right - 1 - x : src.left + x;
            std::copy(from + 3 * sx, from + 3 * sx + 3, to + 3 * x);
            if (masked)
                out.mask[static_cast<std::size_t>(y) * src.Width() + x] = r.mask[static_cast<std::size_t>(sy) * sw + sx];
        }
    }
    return out;
}

// The raster at 1/2 of its size: each pixel the mean of a 2 × 2 block, opaque when at least
// half of the block is.
DecodedRaster Halve(const DecodedRaster& r)
{
    const int w = r.bitmap.Width(), h = r.bitmap.Height();
    // Rounding up keeps the last column or row of an odd size: a width of 5 gives 3, not 2.
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    DecodedRaster out;
    out.bitmap = *zm::gdi::Bitmap::Create(hw, hh, 0);
    const bool masked = !r.mask.empty();
    if (masked)
        out.mask.assign(static_cast<std::size_t>(hw) * hh, 0);
    for (int y = 0; y < hh; ++y) {
        // At an odd edge the last row or column stands in for its missing neighbour. With w = 5,
        // output pixel 2 takes x0 = 4 and x1 = min(5, 4) = 4, so no read passes the end.
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, h - 1);
        const std::uint8_t* row0 = r.bitmap.Row(y0);
        const std::uint8_t* row1 = r.bitmap.Row(y1);
        std::uint8_t* to = out.bitmap.Row(y);
        for (int x = 0; x < hw; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 3; ++c)
                to[3 * x + c] = static_cast<std::uint8_t>(
                    (row0[3 * x0 + c] + row0[3 * x1 + c] + row1[3 * x0 + c] + row1[3 * x1 + c] + 2) / 4);
            if (masked) {
                auto m = [&](int xx, int yy) { return r.mask[static_cast<std::size_t>(yy) * w + xx]; };
                // The mask bytes are added up as a count of opaque pixels, so they must be 0 or 1;
                // the result is again 0 or 1, which lets Halve run on its own output.
                out.mask[static_cast<std::size_t>(y) * hw + x] = (m(x0, y0) + m(x1, y0) + m(x0, y1) + m(x1, y1)) >= 2;
            }
        }
    }
    return out;
}

// Draws src of the raster into dest. Opaque rasters go in one stretch; with a mask only the
// runs of opaque pixels are drawn, so the surface shows through the transparent ones.
void DrawRaster(zm::gdi::Surface& surface, const DecodedRaster& r, const zm::gdi::Rect& dest,
                const zm::gdi::Rect& src)
{
    if (r.mask.empty()) {
        surface.StretchBitmap(dest, r.bitmap, src);
        return;
    }
    const int w = r.bitmap.Width();
    // The extents are 64-bit so that the products in destX and destY cannot overflow an int. Both
    // divide by the source extent, so src must not be empty.
    const std::int64_t dw = dest.Width(), dh = dest.Height(), sw = src.Width(), sh = src.Height();
    // Each source edge is mapped by itself, so neighbouring pixels share a destination edge and
    // leave no gap. With 4 source pixels over 10, the edges fall at 0, 2, 5, 7 and 10.
    auto destX = [&](int sx) { return static_cast<int>(dest.left + (sx - src.left) * dw / sw); };
    auto destY = [&](int sy) { return static_cast<int>(dest.top + (sy - src.top) * dh / sh); };
    for (int sy = src.top; sy < src.bottom; ++sy) {
        int top = destY(sy), bottom = destY(sy + 1);
        // When shrinking, some source rows cover no destination row: with 10 rows onto 5, row 0
        // maps to 0..0 and is skipped, while row 1 maps to 0..1 and is drawn.
        if (bottom <= top)
            continue;
        const std::uint8_t* mask = r.mask.data() + static_cast<std::size_t>(sy) * w;
        int x = src.left;
        // Each pass skips the transparent pixels, then collects the opaque ones up to x. A row
        // ending in transparent pixels leaves start == x, and nothing is drawn for it.
        while (x < src.right) {
            while (x < src.right && !mask[x])
                ++x;
            int start = x;
            while (x < src.right && mask[x])
                ++x;
            if (x > start) {
                zm::gdi::Rect d{destX(start), top, destX(x), bottom};
                if (!d.IsEmpty())
                    surface.StretchBitmap(d, r.bitmap, zm::gdi::Rect{start, sy, x, sy + 1});
            }
        }
    }
}

// One object serves as IPicture, as the dispatch face and as the stream form. After construction,
// Load is the one method that replaces the picture.
class StdPicture : public ComObject<IPicture, IPictureDisp, IPersistStream> {
public:
    // Starts as an empty picture with no file bytes, which is also the state that Load fills.
    StdPicture() = default;
    // The file bytes must be those that decoded came from, since saving writes them while drawing
    // uses decoded.
    StdPicture(DecodedPicture decoded, std::vector<std::uint8_t> file)
        : m_picture(std::move(decoded)), m_file(std::move(file))
    {
    }

    // IPicture
    HRESULT get_Type(std::int16_t* type) override
    {
        if (!type)
            return E_POINTER;
        *type = m_picture.type;
        return S_OK;
    }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override
    {
        if (!width)
            return E_POINTER;
        *width = WidthHimetric();
        return S_OK;
    }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override
    {
        if (!height)
            return E_POINTER;
        *height = HeightHimetric();
        return S_OK;
    }
    HRESULT Render(zm::gdi::Surface* surface, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                   OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                   OLE_YSIZE_HIMETRIC cySrc, const zm::gdi::Rect* bounds) override;
    // Writes the original file bytes without the header that Save adds; the bool argument has no
    // effect. The size is set to 0 first, so a failed call reports 0 bytes. An empty picture has
    // no file form and gives E_FAIL.
    HRESULT SaveAsFile(IStream* stream, bool, std::int32_t* size) override
    {
        if (size)
            *size = 0;
        if (!stream)
            return E_POINTER;
        if (m_picture.type == PICTYPE_NONE)
            return E_FAIL;
        HRESULT hr = StreamWriter(stream).WriteBytes(m_file.data(), m_file.size());
        if (SUCCEEDED(hr) && size)
            *size = static_cast<std::int32_t>(m_file.size());
        return hr;
    }
    HRESULT get_Attributes(std::uint32_t* attributes) override
    {
        if (!attributes)
            return E_POINTER;
        // The answer depends on the picture type, except for bitmaps, which count as transparent
        // when decoding produced a mask.
        switch (m_picture.type) {
        case PICTYPE_METAFILE:
        case PICTYPE_ENHMETAFILE: *attributes = PICTURE_SCALABLE | PICTURE_TRANSPARENT; break;
        case PICTYPE_ICON: *attributes = PICTURE_TRANSPARENT; break;
        case PICTYPE_BITMAP: *attributes = m_picture.raster.mask.empty() ? 0 : PICTURE_TRANSPARENT; break;
        default: *attributes = 0; break;
        }
        return S_OK;
    }

    // IPictureDisp (IDispatch)
    HRESULT GetTypeInfoCount(unsigned* pctinfo) override { return NoTypeInfoCount(pctinfo); }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo** ppTInfo) override { return NoTypeInfo(ppTInfo); }
    // Resolves a single property name, ignoring case. Any other number of names fails with every
    // id left at DISPID_UNKNOWN, since no member takes named arguments.
    HRESULT GetIDsOfNames(REFIID, const std::vector<std::u16string>& names, LCID, std::vector<DISPID>& dispids) override
    {
        static constexpr std::pair<const char16_t*, DISPID> kNames[] = {
            {u"Handle", DISPID_PICT_HANDLE}, {u"hPal", DISPID_PICT_HPAL}, {u"Type", DISPID_PICT_TYPE},
            {u"Width", DISPID_PICT_WIDTH}, {u"Height", DISPID_PICT_HEIGHT}};
        dispids.assign(names.size(), DISPID_UNKNOWN);
        if (names.size() != 1)
            return DISP_E_UNKNOWNNAME;
        for (const auto& [name, id] : kNames)
            if (zm::text::EqualsIgnoreCase(names[0], name)) {
                dispids[0] = id;
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo*, unsigned*) override
    {
        // A call that carries the method flag is accepted as a read too, because automation
        // callers may set both flags when their syntax does not tell a property from a method.
        if (!(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)))
            return DISP_E_MEMBERNOTFOUND;   // every property of a picture is read-only here
        if (!params.args.empty())
            return DISP_E_BADPARAMCOUNT;
        // The value is built before result is looked at, so a caller passing no result still gets
        // an error for an unknown DISPID.
        Variant value;
        switch (dispid) {
        // A picture has no system handle here; the value tells an empty picture (0) from a loaded one.
        case DISPID_PICT_HANDLE: value = Variant(std::int32_t(m_picture.type == PICTYPE_NONE ? 0 : 1)); break;
        case DISPID_PICT_HPAL: value = Variant(std::int32_t(0)); break;
        case DISPID_PICT_TYPE: value = Variant(m_picture.type); break;
        case DISPID_PICT_WIDTH: value = Variant(WidthHimetric()); break;
        case DISPID_PICT_HEIGHT: value = Variant(HeightHimetric()); break;
        default: return DISP_E_MEMBERNOTFOUND;
        }
        if (result)
            *result = std::move(value);
        return S_OK;
    }

    // IPersistStream
    HRESULT GetClassID(CLSID* clsid) override
    {
        if (!clsid)
            return E_POINTER;
        *clsid = CLSID_StdPicture;
        return S_OK;
    }
    HRESULT IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    // Reads and decodes into locals and replaces the members at the end, so a failed load leaves
    // the object's picture as it was, though the stream has moved on.
    HRESULT Load(IStream* stream) override
    {
        if (!stream)
            return E_POINTER;
        StreamReader r(stream);
        std::uint16_t version = 0;
        std::int16_t type = 0;
        std::uint32_t count = 0;
        HRESULT hr;
        if (FAILED(hr = r.ReadU16(version)))
            return hr;
        if (version != kStreamVersion)
            return STG_E_INVALIDHEADER;
        if (FAILED(hr = r.ReadI16(type)) || FAILED(hr = r.ReadU32(count)))
            return hr;
        // An empty picture must have a byte count of 0. Accepting another count would leave its
        // bytes unread in the stream, and whatever is read next would start in the wrong place.
        if (type == PICTYPE_NONE) {
            if (count != 0)
                return STG_E_DOCFILECORRUPT;
            m_picture = DecodedPicture{};
            ForgetReduction();
            m_file.clear();
            m_dirty = false;
            return S_OK;
        }
        std::vector<std::uint8_t> file;
        // The count comes from the stream, so the size limit is passed along with it.
        if (FAILED(hr = r.ReadVector(file, count, kMaxPictureFileBytes)))
            return hr;
        DecodedPicture decoded;
        if (DecodePicture(file, decoded).Failed())
            return CTL_E_INVALIDPICTURE;
        // The type stored in the header must agree with what the bytes decode to; a mismatch
        // counts as a damaged stream.
        if (decoded.type != type)
            return STG_E_DOCFILECORRUPT;
        m_picture = std::move(decoded);
        // The cached reduction is recognised by its factor alone. Kept across a load, it would
        // make the next Render at that factor draw the old picture.
        ForgetReduction();
        m_file = std::move(file);
        m_dirty = false;
        return S_OK;
    }
    // Writes the header and bytes in the order Load reads them. The dirty flag is cleared after
    // the last write has succeeded, so a failed save leaves it unchanged.
    HRESULT Save(IStream* stream, bool clearDirty) override
    {
        if (!stream)
            return E_POINTER;
        StreamWriter w(stream);
        HRESULT hr;
        if (FAILED(hr = w.WriteU16(kStreamVersion)) || FAILED(hr = w.WriteI16(m_picture.type)) ||
            FAILED(hr = w.WriteU32(static_cast<std::uint32_t>(m_file.size()))) ||
            FAILED(hr = w.WriteBytes(m_file.data(), m_file.size())))
            return hr;
        if (clearDirty)
            m_dirty = false;
        return S_OK;
    }
    // The size is exact, not an estimate: 2 + 2 + 4 header bytes plus the file, so a 500-byte file
    // needs 508. It must change along with the layout in Save.
    HRESULT GetSizeMax(std::uint64_t* size) override
    {
        if (!size)
            return E_POINTER;
        *size = 8 + m_file.size();
        return S_OK;
    }

private:
    // A metafile's own size comes first; otherwise the raster's pixels are converted. An empty
    // picture is 0 wide, so code that divides by this value has to rule that case out.
    std::int32_t WidthHimetric() const
    {
        if (m_picture.metafile)
            return m_picture.metafile->WidthHimetric();
        if (m_picture.windowsMetafile)
            return m_picture.windowsMetafile->WidthHimetric();
        return m_picture.type == PICTYPE_NONE ? 0 : PixelsToHimetric(m_picture.raster.bitmap.Width());
    }
    std::int32_t HeightHimetric() const
    {
        if (m_picture.metafile)
            return m_picture.metafile->HeightHimetric();
        if (m_picture.windowsMetafile)
            return m_picture.windowsMetafile->HeightHimetric();
        return m_picture.type == PICTYPE_NONE ? 0 : PixelsToHimetric(m_picture.raster.bitmap.Height());
    }

    // Draws src of the raster (itself or a cut and flipped copy) into target. Shrinking by two
    // or more first halves the raster as often as that stays at least the target's size, so
    // the surface scales a small bitmap and every source pixel counts.
    void ForgetReduction()
    {
        // Factor 1 marks the cache as empty: DrawScaled returns before looking at the cache when
        // its own factor is 1, so this value matches no lookup.
        m_reducedFactor = 1;
        m_reduced = DecodedRaster{};
    }
    // Pass cacheable as true only for the picture's own raster, since the cache does not record
    // which raster it was made from.
    void DrawScaled(zm::gdi::Surface& surface, const DecodedRaster& raster, const zm::gdi::Rect& target,
                    const zm::gdi::Rect& src, bool cacheable);
    void RenderMetafile(zm::gdi::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                        OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                        OLE_YSIZE_HIMETRIC cySrc) const;

    DecodedPicture m_picture;
    // The file exactly as loaded; empty for an empty picture.
    std::vector<std::uint8_t> m_file;
    bool m_dirty = false;
    // The last reduction drawn from, kept for the next Render at the same scale (a preview
    // redraws the same picture at every edit).
    int m_reducedFactor = 1;
    // Reduced from the whole raster, not from the part being drawn, so one copy serves any source
    // rectangle at the same factor.
    DecodedRaster m_reduced;
};

void StdPicture::DrawScaled(zm::gdi::Surface& surface, const DecodedRaster& raster, const zm::gdi::Rect& target,
                            const zm::gdi::Rect& src, bool cacheable)
{
    int factor = 1;
    // Doubles the factor while both halved extents still cover the target, up to 64. A 1000 × 800
    // source on a 200 × 150 target passes at 500 × 400 and 250 × 200 and fails at 125 × 100,
    // giving factor 4. The surface then scales 250 × 200 down to the target.
    while (factor < 64 && src.Width() / (2 * factor) >= target.Width() && src.Height() / (2 * factor) >= target.Height())
        factor *= 2;
    if (factor == 1) {
        DrawRaster(surface, raster, target, src);
        return;
    }
    DecodedRaster local;
    const DecodedRaster* reduced = nullptr;
    if (cacheable && m_reducedFactor == factor) {
        reduced = &m_reduced;
    } else {
        local = Halve(raster);
        // The first Halve already gave factor 2, so each pass adds one doubling: factor 4 takes
        // one pass and factor 8 takes two.
        for (int f = 2; f < factor; f *= 2)
            local = Halve(local);
        if (cacheable) {
            m_reduced = std::move(local);
            m_reducedFactor = factor;
            reduced = &m_reduced;
        } else {
            reduced = &local;
        }
    }
    // Moves src into reduced pixels, rounding outward so that partly covered edge pixels are kept:
    // at factor 4, 10..30 becomes 2..8.
    zm::gdi::Rect rsrc{src.left / factor, src.top / factor, (src.right + factor - 1) / factor,
                       (src.bottom + factor - 1) / factor};
    rsrc = rsrc.Intersect(zm::gdi::Rect{0, 0, reduced->bitmap.Width(), reduced->bitmap.Height()});
    if (!rsrc.IsEmpty())
        DrawRaster(surface, *reduced, target, rsrc);
}

// A metafile plays whole, so a part of it is drawn by playing the whole picture where that
// part lands on the destination and clipping to the destination. Metafiles are not mirrored:
// a reversed extent draws the picture upright.
void StdPicture::RenderMetafile(zm::gdi::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t cx,
                                std::int32_t cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                                OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc) const
{
    const double wh = WidthHimetric(), hh = HeightHimetric();
    if (wh <= 0 || hh <= 0)
        return;
    // The source in fractions of the picture, left to right and top to bottom.
    const double u0 = xSrc / wh, u1 = (double(xSrc) + cxSrc) / wh;
    // HIMETRIC y counts up from the bottom, so ySrc = hh with cySrc = -hh gives v0 = 0 and v1 = 1,
    // the whole picture from the top down.
    const double v0 = (hh - ySrc) / hh, v1 = (hh - (double(ySrc) + cySrc)) / hh;
    // Where the picture's edges land when the source spans the destination.
    auto land = [](double origin, double extent, double s0, double s1, double edge) {
        // Extends the source-to-destination mapping to the picture's edges. With the right half
        // (0.5 to 1) drawn into 0..100, edge 0 lands at -100 and edge 1 at 100, so the picture
        // plays twice as wide and clipping leaves its right half. s1 must differ from s0; Render
        // has already refused zero source extents.
        return origin + (edge - s0) * extent / (s1 - s0);
    };
    double fx0 = land(x, cx, u0, u1, 0), fx1 = land(x, cx, u0, u1, 1);
    double fy0 = land(y, cy, v0, v1, 0), fy1 = land(y, cy, v0, v1, 1);
    // Putting the edges in order drops any reversal, which is what keeps the picture upright.
    if (fx1 < fx0) std::swap(fx0, fx1);
    if (fy1 < fy0) std::swap(fy0, fy1);
    // A tiny source part can throw the picture's edges very far out. Limiting them to ±2^27 keeps
    // a width or height within 2^28, which fits an int.
    auto coord = [](double v) { return static_cast<int>(std::clamp(std::lround(v), -(1L << 27), 1L << 27)); };
    const zm::gdi::Rect whole{coord(fx0), coord(fy0), coord(fx1), coord(fy1)};
    // The sums are made in double because x + cx may exceed 32 bits.
    const zm::gdi::Rect dest{coord(std::min<double>(x, double(x) + cx)), coord(std::min<double>(y, double(y) + cy)),
                             coord(std::max<double>(x, double(x) + cx)), coord(std::max<double>(y, double(y) + cy))};
    if (whole.IsEmpty() || dest.IsEmpty())
        return;
    auto play = [&](const zm::gdi::Rect& r) {
        if (m_picture.windowsMetafile)
            m_picture.windowsMetafile->Play(surface, r);
        else
            surface.DrawMetafile(r, *m_picture.metafile);
    };
    // The whole picture exactly fills the destination, so no clipping is needed.
    if (whole == dest) {
        play(dest);
        return;
    }
    // Save and Restore enclose the clip so that it does not stay on the caller's surface.
    surface.Save();
    surface.IntersectClipRect(dest);
    play(whole);
    surface.Restore();
}

// The last argument, bounds, is not used. The order of the early checks decides the result: an
// empty picture or a zero destination succeeds without drawing, and only then is a zero source
// extent an error.
HRESULT StdPicture::Render(zm::gdi::Surface* surface, std::int32_t x, std::int32_t y, std::int32_t cx,
                           std::int32_t cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                           OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const zm::gdi::Rect*)
{
    if (!surface)
        return E_POINTER;
    // Tested before the source extents because an empty picture reports size 0, and a caller
    // passing that size back would otherwise get E_INVALIDARG. It also keeps the divisions by
    // width and height below from meeting 0.
    if (m_picture.type == PICTYPE_NONE)
        return S_OK;
    if (cx == 0 || cy == 0)
        return S_OK;   // nothing to cover
    if (cxSrc == 0 || cySrc == 0)
        return E_INVALIDARG;

    // Destination, normalised; a negative extent mirrors.
    bool flipX = cx < 0, flipY = cy < 0;
    // Computed in 64 bits, since x + cx can overflow the 32-bit arguments.
    std::int64_t dx0 = x, dx1 = std::int64_t(x) + cx, dy0 = y, dy1 = std::int64_t(y) + cy;
    if (dx1 < dx0) std::swap(dx0, dx1);
    if (dy1 < dy0) std::swap(dy0, dy1);
    auto clampCoord = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 27), 1 << 27)); };
    zm::gdi::Rect dest{clampCoord(dx0), clampCoord(dy0), clampCoord(dx1), clampCoord(dy1)};

    // RenderMetafile gets the raw arguments, not dest, because it works out the order of the edges
    // itself.
    if (m_picture.metafile || m_picture.windowsMetafile) {
        RenderMetafile(*surface, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
        return S_OK;
    }

    // Source in pixels, y counted down from the top: HIMETRIC y counts up from the bottom.
    const DecodedRaster& raster = m_picture.raster;
    const double pw = raster.bitmap.Width(), ph = raster.bitmap.Height();
    const double wh = WidthHimetric(), hh = HeightHimetric();
    // Scales by the picture's pixels per HIMETRIC: for a picture 96 pixels wide, wh is 2540 and
    // xSrc = 1270 gives pixel 48.
    double sx0 = xSrc * pw / wh, sx1 = (double(xSrc) + cxSrc) * pw / wh;
    double sy0 = (hh - ySrc) * ph / hh, sy1 = (hh - (double(ySrc) + cySrc)) * ph / hh;
    // A reversed source toggles the flip rather than setting it, so a source and destination
    // reversed on the same axis cancel out.
    if (sx1 < sx0) { std::swap(sx0, sx1); flipX = !flipX; }
    // The usual upright call has a negative cySrc. A positive one, such as ySrc = 0 with cySrc =
    // hh, puts sy0 below sy1 and so draws a raster upside down.
    if (sy1 < sy0) { std::swap(sy0, sy1); flipY = !flipY; }
    // Cut the source to the picture and the destination with it.
    double cut0x = std::max(sx0, 0.0), cut1x = std::min(sx1, pw), cut0y = std::max(sy0, 0.0), cut1y = std::min(sy1, ph);
    // The requested part lies wholly outside the picture; that is no error, and nothing is drawn.
    if (cut1x <= cut0x || cut1y <= cut0y)
        return S_OK;
    // Finds where the cut part lo..hi of the source a..b falls within d0..d1. For source -50..50
    // cut to 0..50 and destination 0..100, the fractions are 0.5 and 1, giving 50..100.
    auto place = [](double a, double b, double lo, double hi, bool flip, int d0, int d1) {
        double f0 = (lo - a) / (b - a), f1 = (hi - a) / (b - a);
        // Mirroring moves the cut part to the other end: fractions 0.5..1 become 0..0.5, so the
        // example lands at 0..50.
        if (flip) { double t = 1 - f1; f1 = 1 - f0; f0 = t; }
        return std::pair<int, int>{static_cast<int>(std::lround(d0 + f0 * (d1 - d0))),
                                   static_cast<int>(std::lround(d0 + f1 * (d1 - d0)))};
    };
    auto [ex0, ex1] = place(sx0, sx1, cut0x, cut1x, flipX, dest.left, dest.right);
    auto [ey0, ey1] = place(sy0, sy1, cut0y, cut1y, flipY, dest.top, dest.bottom);
    zm::gdi::Rect target{ex0, ey0, ex1, ey1};
    zm::gdi::Rect src{static_cast<int>(std::lround(cut0x)), static_cast<int>(std::lround(cut0y)),
                      static_cast<int>(std::lround(cut1x)), static_cast<int>(std::lround(cut1y))};
    // Rounding to whole pixels can leave nothing of a very thin part, and the drawing steps below
    // need non-empty rectangles.
    if (target.IsEmpty() || src.IsEmpty())
        return S_OK;
    if (flipX || flipY) {
        // Crop yields just the wanted part, already mirrored, so the source now starts at 0, 0.
        // The copy depends on this call's cut and flips, so its reduction must not enter the
        // cache.
        DecodedRaster flipped = Crop(raster, src, flipX, flipY);
        DrawScaled(*surface, flipped, target, zm::gdi::Rect{0, 0, src.Width(), src.Height()}, false);
    } else {
        DrawScaled(*surface, raster, target, src, true);
    }
    return S_OK;
}

HRESULT ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes)
{
    // Turns the reader's result into an errno value and that into a control error. EFBIG stands
    // for a file above the size limit; errors not listed become CTL_E_PERMISSIONDENIED.
    const int err = zm::fso::ErrnoOf(zm::fso::ReadWholeFile(zm::fso::NativePath(path), kMaxPictureFileBytes, bytes).hr);
    switch (err) {
    case 0: return S_OK;
    case ENOENT: case ENOTDIR: return CTL_E_FILENOTFOUND;
    case EFBIG: return CTL_E_INVALIDPICTURE;
    default: return CTL_E_PERMISSIONDENIED;
    }
}

} // namespace

// Sets picture to null first, so a failure does not leave the caller's earlier picture in place.
// The bytes are copied into the object because the span does not own them.
ComResult LoadPictureFromBytes(std::span<const std::uint8_t> bytes, ComPtr<IPicture>& picture)
{
    picture = nullptr;
    DecodedPicture decoded;
    if (bytes.size() > kMaxPictureFileBytes)
        return InvalidPicture(u"The picture file is too large.");
    if (ComResult r = DecodePicture(bytes, decoded); r.Failed())
        return r;
    picture = ComPtr<IPicture>::Attach(
        new StdPicture(std::move(decoded), std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    return ComResult::Ok();
}

// Reports failure through the result with a text that LoadPicture builds into its own message;
// picture is null unless the load succeeds.
ComResult LoadPictureFile(std::u16string_view path, ComPtr<IPicture>& picture)
{
    picture = nullptr;
    std::vector<std::uint8_t> bytes;
    // A NUL inside the name would end it early once passed on as a C string, and a different file
    // could be opened.
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos)
        return ComResult::Fail(CTL_E_FILENOTFOUND, u"The picture file name is empty or not valid.");
    // No decoding has happened yet, so CTL_E_INVALIDPICTURE can only be the size limit here, and
    // the text can say so.
    if (HRESULT hr = ReadFile(path, bytes); FAILED(hr))
        return ComResult::Fail(hr, hr == CTL_E_FILENOTFOUND     ? u"The picture file does not exist."
                                   : hr == CTL_E_INVALIDPICTURE ? u"The picture file is too large."
                                                                : u"The picture file cannot be read.");
    // The file was read once; decoding works on these bytes and keeps them for saving.
    DecodedPicture decoded;
    if (ComResult r = DecodePicture(bytes, decoded); r.Failed())
        return r;
    picture = ComPtr<IPicture>::Attach(new StdPicture(std::move(decoded), std::move(bytes)));
    return ComResult::Ok();
}

// The throwing form for callers that expect an exception: an empty path gives an empty picture,
// and any failure becomes a ComError naming the path, the reason and the accepted formats.
ComPtr<IPictureDisp> LoadPicture(const std::u16string& path)
{
    if (path.empty())
        return CreateEmptyPicture().As<IPictureDisp>();
    ComPtr<IPicture> picture;
    if (ComResult r = LoadPictureFile(path, picture); r.Failed()) {
        std::u16string description = r.hr == CTL_E_INVALIDPICTURE ? u"Invalid picture: " : u"Cannot load the picture: ";
        description += u"\"" + path + u"\". " + r.description + u" Choose a BMP, PNG, JPEG, GIF, ICO, EMF or WMF file.";
        throw ComError(r.hr, description, u"LoadPicture");
    }
    return picture.As<IPictureDisp>();
}

ComPtr<IPicture> CreateEmptyPicture() { return ComPtr<IPicture>::Attach(new StdPicture()); }

// The object is a valid empty picture until Load is called on it, and remains one if that Load
// fails.
ComPtr<IPersistStream> CreateStdPictureForLoad() { return ComPtr<IPersistStream>::Attach(new StdPicture()); }
