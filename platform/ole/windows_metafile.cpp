/*
 * Checks a metafile's bytes once, works out its physical size and keeps a copy for replay.
 * FromBytes reads the optional placeable header and the metafile header, then walks the records
 * with Next, putting each one before EOF through ParamsFit. It copies the bytes only up to the end
 * of the EOF record, so ForEachRecord later visits the same records that were checked. WmfPlayer
 * relies on those checks when it uses counts and offsets from the parameters.
 */
#include "platform/ole/windows_metafile.h"

#include "platform/ole/picture_decoder.h"
#include "platform/ole/std_picture.h"
#include "platform/ole/wmf_player.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
// Without a placeable header nothing says how large a unit is; drawing programs write twips.
constexpr int kDefaultUnitsPerInch = 1440;
// Largest side accepted: what kMaxPictureDimension pixels are at 96 dpi.
constexpr std::int64_t kMaxHimetric = std::int64_t(kMaxPictureDimension) * 2540 / 96;

// Little-endian and without a bounds check: the caller must know that at + 1 lies inside the span.
// Bytes 34 12 give 0x1234.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::int16_t I16(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(U16(b, at)) | (std::uint32_t(U16(b, at + 2)) << 16);
}

bool HasMetafileHeader(std::span<const std::uint8_t> b, std::size_t at)
{
    if (b.size() < at + kHeaderSize)
        return false;
    const std::uint16_t type = U16(b, at), words = U16(b, at + 2), version = U16(b, at + 4);
    // The header gives its own size in 16-bit words, so 18 bytes appear as 9.
    return (type == 1 || type == 2) && words == kHeaderSize / 2 && (version == 0x0100 || version == 0x0300);
}

// The parameters a record needs before it can be played: its fixed fields and whatever its
// counts say follows them.
bool ParamsFit(std::uint16_t function, std::span<const std::uint8_t> p)
{
    const std::size_t n = p.size();
    switch (function) {
    case WindowsMetafile::kSetBkMode:
    case WindowsMetafile::kSetMapMode:
    case WindowsMetafile::kSetPolyFillMode:
    case WindowsMetafile::kRestoreDc:
    case WindowsMetafile::kSelectObject:
    case WindowsMetafile::kSetTextAlign:
    case WindowsMetafile::kDeleteObject: return n >= 2;
    case WindowsMetafile::kSetBkColor:
    case WindowsMetafile::kSetTextColor:
    case WindowsMetafile::kSetWindowOrg:
    case WindowsMetafile::kSetWindowExt:
    case WindowsMetafile::kLineTo:
    case WindowsMetafile::kMoveTo: return n >= 4;
    case WindowsMetafile::kCreatePenIndirect: return n >= 10;
    case WindowsMetafile::kCreateBrushIndirect: return n >= 8;
    // The fixed fields only, which the player indexes directly; the face name after them may be
    // short or absent.
    case WindowsMetafile::kCreateFontIndirect: return n >= 18;
    case WindowsMetafile::kEllipse:
    case WindowsMetafile::kRectangle: return n >= 8;
    case WindowsMetafile::kRoundRect: return n >= 12;
    case WindowsMetafile::kPolygon:
    case WindowsMetafile::kPolyline: {
        // A negative count must be refused here, since widening it to size_t would turn it into a
        // huge one.
        if (n < 2 || I16(p, 0) < 0)
            return false;
        // Each point takes four bytes, so a count of 3 needs 2 + 12 = 14 bytes in all.
        return std::size_t(I16(p, 0)) * 4 <= n - 2;
    }
    case WindowsMetafile::kPolyPolygon: {
        if (n < 2)
            return false;
        const std::size_t polys = U16(p, 0);
        // The table of counts has to fit before the loop may read it. Two polygons of 3 and 4
        // points then need 2 + 4 + 28 = 34 bytes.
        if (polys * 2 > n - 2)
            return false;
        std::size_t points = 0;
        for (std::size_t i = 0; i < polys; ++i)
            points += U16(p, 2 + 2 * i);
        return points * 4 <= n - 2 - polys * 2;
    }
    case WindowsMetafile::kTextOut: {
        if (n < 2 || I16(p, 0) < 0)
            return false;
        // Text is padded to an even length and followed by y and x: 5 characters take 6 bytes, so
        // n must be at least 2 + 6 + 4 = 12.
        const std::size_t len = (std::size_t(I16(p, 0)) + 1) / 2 * 2;
        return len + 4 <= n - 2;
    }
    case WindowsMetafile::kExtTextOut: {
        if (n < 8 || I16(p, 4) < 0)
            return false;
        // Either flag, opaque or clipped, puts an 8-byte rectangle before the text. The player
        // tests the same two bits, and both places must agree.
        const std::size_t rect = (U16(p, 6) & 0x0006) ? 8 : 0;
        return std::size_t(I16(p, 4)) + rect <= n - 8;
    }
    // The bitmap blits come with or without a bitmap; the bitmap itself is checked as it is
    // decoded.
    default: return true;
    }
}

} // namespace

bool WindowsMetafile::Recognises(std::span<const std::uint8_t> bytes)
{
    return (bytes.size() >= 4 && U32(bytes, 0) == kPlaceableKey) || HasMetafileHeader(bytes, 0);
}

bool WindowsMetafile::Next(std::span<const std::uint8_t> bytes, std::size_t& at, Record& r)
{
    if (at > bytes.size() || bytes.size() - at < 6)
        return false;
    const std::uint32_t words = U32(bytes, at);
    // The size is in words and counts its own two words and the function, so 3 is the least. A
    // smaller one would wrap the parameter length below, and 0 would never move on. A size of 5
    // means 10 bytes, 4 of them parameters.
    if (words < 3 || words > (bytes.size() - at) / 2)
        return false;
    r.function = U16(bytes, at + 4);
    r.params = bytes.subspan(at + 6, std::size_t(words) * 2 - 6);
    at += std::size_t(words) * 2;
    return true;
}

ComResult WindowsMetafile::FromBytes(std::span<const std::uint8_t> bytes, std::optional<WindowsMetafile>& out)
{
    out.reset();
    WindowsMetafile mf;
    std::size_t at = 0;
    std::optional<zm::gdi::Rect> box;
    int unitsPerInch = kDefaultUnitsPerInch;
    if (bytes.size() >= 4 && U32(bytes, 0) == kPlaceableKey) {
        if (bytes.size() < kPlaceableSize)
            return InvalidPicture(u"The Windows metafile ends inside its header.");
        box = zm::gdi::Rect{I16(bytes, 6), I16(bytes, 8), I16(bytes, 10), I16(bytes, 12)};
        unitsPerInch = U16(bytes, 14);
        at = kPlaceableSize;
    }
    if (!HasMetafileHeader(bytes, at))
        return InvalidPicture(u"The Windows metafile header is missing or damaged.");
    mf.m_objectCount = U16(bytes, at + 10);
    at += kHeaderSize;
    mf.m_firstRecord = at;

    std::optional<zm::gdi::Point> org;
    std::optional<zm::gdi::Size> ext;
    bool ended = false;
    Record r;
    while (Next(bytes, at, r)) {
        if (r.function == kEof) {
            ended = true;
            break;
        }
        if (!ParamsFit(r.function, r.params))
            return InvalidPicture(u"A record of the Windows metafile is damaged.");
        // Parameters are stored last argument first, so y is at 0 and x at 2. Only the first
        // origin and extent count towards the picture's window.
        if (r.function == kSetWindowOrg && !org)
            org = zm::gdi::Point{I16(r.params, 2), I16(r.params, 0)};
        if (r.function == kSetWindowExt && !ext)
            ext = zm::gdi::Size{I16(r.params, 2), I16(r.params, 0)};
    }
    if (!ended)
        return InvalidPicture(u"The Windows metafile is cut short or a record runs past its end.");

    std::int64_t w = 0, h = 0;
    // The placeable box wins over the window records. Its corners may come in either order and are
    // sorted, which makes the extent positive.
    if (box) {
        const zm::gdi::Rect b{std::min(box->left, box->right), std::min(box->top, box->bottom),
                              std::max(box->left, box->right), std::max(box->top, box->bottom)};
        mf.m_windowOrg = zm::gdi::Point{b.left, b.top};
        mf.m_windowExt = zm::gdi::Size{b.right - b.left, b.bottom - b.top};
        w = mf.m_windowExt.cx, h = mf.m_windowExt.cy;
    } else if (ext) {
        mf.m_windowOrg = org.value_or(zm::gdi::Point{});
        mf.m_windowExt = *ext;
        // The size needs magnitudes, but m_windowExt keeps its sign because the player mirrors an
        // axis whose extent is negative.
        w = std::abs(ext->cx), h = std::abs(ext->cy);
    }
    if (unitsPerInch <= 0 || w <= 0 || h <= 0)
        return InvalidPicture(u"The Windows metafile does not say how large it is.");
    // Units to hundredths of a millimetre, rounded to nearest: 1500 units at 1000 per inch give
    // (3810000 + 500) / 1000 = 3810.
    const std::int64_t wh = (w * 2540 + unitsPerInch / 2) / unitsPerInch;
    const std::int64_t hh = (h * 2540 + unitsPerInch / 2) / unitsPerInch;
    // A positive extent can still round to 0, for instance one unit at 65535 per inch.
    if (wh <= 0 || hh <= 0 || wh > kMaxHimetric || hh > kMaxHimetric)
        return InvalidPicture(u"The Windows metafile is too small or too large to be drawn.");
    mf.m_widthHimetric = static_cast<std::int32_t>(wh);
    mf.m_heightHimetric = static_cast<std::int32_t>(hh);
    // Here at is just past the EOF record, so trailing bytes are dropped. Copying from the very
    // start keeps m_firstRecord valid as an offset.
    mf.m_bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    out = std::move(mf);
    return ComResult::Ok();
}

void WindowsMetafile::Play(zm::gdi::Surface& surface, const zm::gdi::Rect& dest) const
{
    WmfPlayer(*this, surface, dest).Run();
}
