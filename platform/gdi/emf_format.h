// Record types and constants of the enhanced metafile format, and a little-endian record
// builder, shared by the recorder, the reader and the player.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/gdi/geometry.h"

namespace zm::gdi::emf {

// The value is the first 32-bit word of a record, so the numbers belong to the file format and
// must not be renumbered.
enum RecordType : std::uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kEof = 14,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kArc = 45,
    kLineTo = 54,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchBlt = 77,
    kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kExtCreatePen = 95,
};

// Mapping modes: logical units to device pixels.
enum MapMode : std::uint32_t {
    kMmText = 1,
    kMmLoMetric = 2,    // 0.1 mm, y up
    kMmHiMetric = 3,    // 0.01 mm, y up
    kMmLoEnglish = 4,   // 0.01 inch, y up
    kMmHiEnglish = 5,   // 0.001 inch, y up
    kMmTwips = 6,       // 1/1440 inch, y up
    // In this mode and the next the window and viewport extents set the scale; this one keeps both
    // axes at the same scale, the next lets them differ.
    kMmIsotropic = 7,
    kMmAnisotropic = 8,
};

// Stored little-endian, the bytes come out as 20 45 4D 46, a space and then the three letters.
inline constexpr std::uint32_t kSignature = 0x464D4520;   // " EMF"
// The high bit tells a stock object's handle from an index into the metafile's own object table,
// so 0x80000005 is the null brush while 5 is an object the metafile created.
inline constexpr std::uint32_t kStockObject = 0x80000000;
inline constexpr std::uint32_t kStockWhiteBrush = kStockObject | 0;
inline constexpr std::uint32_t kStockNullBrush = kStockObject | 5;
inline constexpr std::uint32_t kStockWhitePen = kStockObject | 6;
inline constexpr std::uint32_t kStockBlackPen = kStockObject | 7;
inline constexpr std::uint32_t kStockNullPen = kStockObject | 8;
inline constexpr std::uint32_t kRgnAnd = 1;
inline constexpr std::uint32_t kRgnCopy = 5;
inline constexpr std::uint32_t kEtoOpaque = 0x2;
inline constexpr std::uint32_t kEtoClipped = 0x4;
inline constexpr std::uint32_t kGmCompatible = 1;
inline constexpr std::uint32_t kBrushSolid = 0;
inline constexpr std::uint32_t kBrushNull = 1;
// The style word also carries flags such as kPenGeometric, so mask it before comparing: 0x00010005
// & 0xF is 5, kPenNull.
inline constexpr std::uint32_t kPenStyleMask = 0xF;
inline constexpr std::uint32_t kPenNull = 5;
inline constexpr std::uint32_t kPenGeometric = 0x00010000;
inline constexpr std::uint32_t kDibRgbColors = 0;
// Raster operations that take no source bitmap.
inline constexpr std::uint32_t kPatCopy = 0x00F00021;
inline constexpr std::uint32_t kBlackness = 0x00000042;
inline constexpr std::uint32_t kWhiteness = 0x00FF0062;
inline constexpr std::size_t kHeaderSize = 108;      // with both header extensions
// Five 32-bit fields, eight single bytes and a face name of 32 UTF-16 units: 20 + 8 + 64.
inline constexpr std::size_t kLogFontWSize = 92;

// Builds one record in memory, fields landing in call order. A writer serves for a single record,
// because Finish gives its buffer away.
class RecordWriter {
public:
    explicit RecordWriter(std::uint32_t type)
    {
        m_bytes.reserve(128);
        // The zero holds the place of the record's size until Finish knows it, so the payload
        // starts at offset 8.
        U32(type), U32(0);
    }
    RecordWriter& U32(std::uint32_t v) { return Raw(&v, 4); }
    RecordWriter& I32(std::int32_t v) { return Raw(&v, 4); }
    RecordWriter& U16(std::uint16_t v) { return Raw(&v, 2); }
    RecordWriter& U8(std::uint8_t v) { return Raw(&v, 1); }
    RecordWriter& F32(float v) { return Raw(&v, 4); }
    RecordWriter& RectL(const Rect& r) { return I32(r.left).I32(r.top).I32(r.right).I32(r.bottom); }
    // Writes neither a length nor a terminator, and may leave the record unaligned: three
    // characters take 6 bytes, so call Pad4 before a field that must be aligned.
    RecordWriter& Text(std::u16string_view s)
    {
        for (char16_t c : s)
            U16(c);
        return *this;
    }
    RecordWriter& Bytes(const void* p, std::size_t n) { return Raw(p, n); }
    RecordWriter& Pad4()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
        return *this;
    }
    // Also the offset at which the next field will land: note it before writing a placeholder,
    // then hand it to PutU32At.
    std::size_t Size() const { return m_bytes.size(); }
    // Patches a 32-bit value written earlier (an offset known only later).
    void PutU32At(std::size_t at, std::uint32_t v) { std::memcpy(m_bytes.data() + at, &v, 4); }
    // Padding comes first so that the stored size counts it: 8 bytes of head and 6 of text become
    // 16. The buffer is then moved out, and PutU32At must not be called afterwards.
    std::vector<std::uint8_t> Finish()
    {
        Pad4();
        PutU32At(4, std::uint32_t(m_bytes.size()));
        return std::move(m_bytes);
    }

private:
    // The resize may move the buffer, so p must not point into this writer's own bytes.
    RecordWriter& Raw(const void* p, std::size_t n)
    {
        // The format is little-endian, as is every machine this builds for.
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + n);
        std::memcpy(m_bytes.data() + at, p, n);
        return *this;
    }
    std::vector<std::uint8_t> m_bytes;
};

// Bounds-checked little-endian reads from a record.
class RecordReader {
public:
    // Keeps only the pointer, so the record's bytes must outlive the reader.
    RecordReader(const std::uint8_t* p, std::size_t n) : m_p(p), m_n(n) {}
    // Subtracts instead of adding because at + n could wrap for huge values; testing at first
    // keeps m_n - at from wrapping. With 12 bytes, 4 at offset 8 fit, but 4 at offset 10 do not.
    bool Has(std::size_t at, std::size_t n) const { return at <= m_n && n <= m_n - at; }
    // A field that does not fit entirely reads as 0, just like a stored zero; call Has first where
    // the difference matters.
    std::uint32_t U32(std::size_t at) const { return Has(at, 4) ? Load<std::uint32_t>(at) : 0; }
    std::int32_t I32(std::size_t at) const { return Has(at, 4) ? Load<std::int32_t>(at) : 0; }
    std::uint16_t U16(std::size_t at) const { return Has(at, 2) ? Load<std::uint16_t>(at) : 0; }
    std::uint8_t U8(std::size_t at) const { return Has(at, 1) ? m_p[at] : 0; }
    float F32(std::size_t at) const { return Has(at, 4) ? Load<float>(at) : 0.0f; }
    // Each edge is checked on its own, so a record that ends early gives zeros for the missing
    // edges only.
    Rect RectL(std::size_t at) const { return Rect{I32(at), I32(at + 4), I32(at + 8), I32(at + 12)}; }
    const std::uint8_t* Data() const { return m_p; }
    std::size_t Size() const { return m_n; }

private:
    // Copies because a field's offset need not be aligned for T. Does no check itself; callers go
    // through Has first.
    template <class T>
    T Load(std::size_t at) const
    {
        T v;
        std::memcpy(&v, m_p + at, sizeof v);
        return v;
    }
    const std::uint8_t* m_p;
    std::size_t m_n;
};

} // namespace zm::gdi::emf
