// An enhanced metafile held in memory: the bytes of an EMF file and the header facts a reader
// needs. Pictures load it from bytes; the recording surface produces it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_result.h"
#include "platform/gdi/geometry.h"

namespace zm::gdi {

class Metafile {
public:
    // Checks the header and walks the records (sizes, bounds); CTL_E_INVALIDPICTURE with the
    // reason, and out empty, when the bytes are no enhanced metafile.
    static ComResult FromBytes(std::vector<std::uint8_t> bytes, std::optional<Metafile>& out);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    // Inclusive-inclusive device bounds of what is drawn, as the header stores them.
    const Rect& Bounds() const { return m_bounds; }
    // Picture frame in 0.01 mm, inclusive-inclusive as stored.
    const Rect& Frame() const { return m_frame; }
    // Description as stored, NULs included; empty when the file has none.
    const std::u16string& Description() const { return m_description; }
    // Size of the picture in 0.01 mm (frame width and height, both edges counted).
    std::int32_t WidthHimetric() const { return m_frame.right - m_frame.left; }
    std::int32_t HeightHimetric() const { return m_frame.bottom - m_frame.top; }

private:
    std::vector<std::uint8_t> m_bytes;
    Rect m_bounds;
    Rect m_frame;
    std::u16string m_description;
};

} // namespace zm::gdi
