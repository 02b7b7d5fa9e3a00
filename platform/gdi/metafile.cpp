/*
 * Turns the bytes of an EMF file into a Metafile, or refuses them with a reason. The checks run
 * from the outside in: header, declared length, record chain, then frame, and the first that fails
 * ends the call with out empty. The result is built in a local object and moved into out last, so
 * a caller never sees a half-filled one.
 */
#include "platform/gdi/metafile.h"

#include "platform/gdi/emf_format.h"

#include <cstdint>

namespace zm::gdi {
namespace {

ComResult Fail(const char16_t* reason) { return ComResult::Fail(CTL_E_INVALIDPICTURE, reason); }

} // namespace

ComResult Metafile::FromBytes(std::vector<std::uint8_t> bytes, std::optional<Metafile>& out)
{
    out.reset();
    emf::RecordReader r(bytes.data(), bytes.size());
    if (bytes.size() < 88 || r.U32(0) != emf::kHeader || r.U32(40) != emf::kSignature) {
        return Fail(u"not an enhanced metafile (no EMF header)");
    }
    const std::uint32_t headerSize = r.U32(4);
    const std::uint32_t total = r.U32(48);
    if (headerSize < 88 || headerSize % 4 || headerSize > bytes.size() || total < headerSize) {
        return Fail(u"the metafile header is damaged");
    }
    if (total > bytes.size()) {
        return Fail(u"the metafile is truncated");
    }
    // Shrinking keeps the vector's storage, so r still reads the same bytes.
    bytes.resize(total);
    // Every record must lie inside the file and the last one must be EOF.
    std::size_t at = 0;
    std::uint32_t lastType = 0;
    while (at < total) {
        const std::uint32_t size = r.U32(at + 4);
        // A size of at least 8 keeps the walk moving forward, and comparing with total - at avoids
        // a sum that could wrap.
        if (size < 8 || size % 4 || size > total - at) {
            return Fail(u"a metafile record runs past the end of the file");
        }
        lastType = r.U32(at);
        at += size;
    }
    if (lastType != emf::kEof) {
        return Fail(u"the metafile has no end record");
    }
    Metafile mf;
    mf.m_bounds = r.RectL(8);
    mf.m_frame = r.RectL(24);
    // The picture's size is the frame's extent: it must be a 32-bit number.
    const auto fits = [](std::int64_t from, std::int64_t to) {
        // WidthHimetric and HeightHimetric subtract in 32 bits and rely on this check.
        return to - from >= INT32_MIN && to - from <= INT32_MAX;
    };
    if (!fits(mf.m_frame.left, mf.m_frame.right) || !fits(mf.m_frame.top, mf.m_frame.bottom)) {
        return Fail(u"the metafile's frame is out of range");
    }
    const std::uint32_t nDesc = r.U32(60), offDesc = r.U32(64);
    // A description that does not fit inside the header is left empty; the picture still loads.
    if (nDesc > 0 && offDesc >= 88 && r.Has(offDesc, std::size_t(nDesc) * 2) && offDesc + std::size_t(nDesc) * 2 <= headerSize) {
        mf.m_description.resize(nDesc);
        for (std::uint32_t i = 0; i < nDesc; ++i)
            mf.m_description[i] = char16_t(r.U16(offDesc + i * 2));
    }
    mf.m_bytes = std::move(bytes);
    out = std::move(mf);
    return ComResult::Ok();
}

} // namespace zm::gdi
