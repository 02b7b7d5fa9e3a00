// A Windows metafile (the 16-bit format, with or without the placeable header): its records
// checked against the bytes when loaded, its size in HIMETRIC, and playback into a surface.
#pragma once

#include "platform/com/com_result.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/surface.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class WindowsMetafile {
public:
    // Record functions the player knows (and EOF).
    enum Function : std::uint16_t {
        kEof = 0x0000,
        kSaveDc = 0x001E,
        kSetBkColor = 0x0201,
        kSetBkMode = 0x0102,
        kSetMapMode = 0x0103,
        kSetPolyFillMode = 0x0106,
        kRestoreDc = 0x0127,
        kSelectObject = 0x012D,
        kSetTextAlign = 0x012E,
        kDeleteObject = 0x01F0,
        kSetTextColor = 0x0209,
        kSetWindowOrg = 0x020B,
        kSetWindowExt = 0x020C,
        kLineTo = 0x0213,
        kMoveTo = 0x0214,
        kCreatePenIndirect = 0x02FA,
        kCreateFontIndirect = 0x02FB,
        kCreateBrushIndirect = 0x02FC,
        kPolygon = 0x0324,
        kPolyline = 0x0325,
        kEllipse = 0x0418,
        kRectangle = 0x041B,
        kTextOut = 0x0521,
        kPolyPolygon = 0x0538,
        kRoundRect = 0x061C,
        kDibBitBlt = 0x0940,
        kExtTextOut = 0x0A32,
        kDibStretchBlt = 0x0B41,
        kStretchDib = 0x0F43,
        // Objects this player does not draw with still take a slot in the object table.
        kCreatePalette = 0x00F7,
        kCreatePatternBrush = 0x01F9,
        kDibCreatePatternBrush = 0x0142,
        kCreateRegion = 0x06FF,
    };

    struct Record {
        std::uint16_t function = kEof;
        std::span<const std::uint8_t> params;   // the bytes after size and function
    };

    // True when the bytes begin as a Windows metafile does (placeable key or metafile header).
    static bool Recognises(std::span<const std::uint8_t> bytes);
    // Checks the headers, every record's size and every count a played record carries; fails
    // with CTL_E_INVALIDPICTURE saying why when the bytes are no sound metafile or give it no size.
    static ComResult FromBytes(std::span<const std::uint8_t> bytes, std::optional<WindowsMetafile>& out);

    std::int32_t WidthHimetric() const { return m_widthHimetric; }
    std::int32_t HeightHimetric() const { return m_heightHimetric; }
    std::uint16_t ObjectCount() const { return m_objectCount; }
    // The window the drawing starts in: the placeable header's box, else the first window
    // the records set.
    zm::gdi::Point WindowOrigin() const { return m_windowOrg; }
    zm::gdi::Size WindowExtent() const { return m_windowExt; }

    // Calls f(record) for each record before EOF, in order.
    template <class F>
    void ForEachRecord(F&& f) const
    {
        std::size_t at = m_firstRecord;
        Record r;
        while (Next(m_bytes, at, r) && r.function != kEof)
            f(r);
    }

    // Plays the records with the picture's window mapped onto dest.
    void Play(zm::gdi::Surface& surface, const zm::gdi::Rect& dest) const;

private:
    // The record at `at` (moved past it); false at the end or when it does not fit.
    static bool Next(std::span<const std::uint8_t> bytes, std::size_t& at, Record& r);

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_firstRecord = 0;
    std::uint16_t m_objectCount = 0;
    zm::gdi::Point m_windowOrg;
    zm::gdi::Size m_windowExt;
    std::int32_t m_widthHimetric = 0;
    std::int32_t m_heightHimetric = 0;
};
