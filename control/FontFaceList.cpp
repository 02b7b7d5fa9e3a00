/*
 * Rebuilds the list of faces from the font engine and gives out bounds-checked pointers into it,
 * which stay valid only until the next Enumerate replaces the vector.
 */
#include "control/FontFaceList.h"

#include "platform/gdi/font_engine.h"

#include <limits>
#include <string>

namespace {

// The count travels as a 16-bit Integer.
constexpr std::size_t kMaxFaces = std::numeric_limits<std::int16_t>::max();

} // namespace

int FontFaceList::Enumerate(std::uint8_t charSet, std::u16string_view face)
{
    std::vector<zm::gdi::LogFont> collected;
    std::u16string lastFace;
    for (const zm::gdi::FontFamilyEntry& entry : zm::gdi::FontEngine::Instance().EnumerateFamilies(charSet, face)) {
        if (!entry.faceName.empty() && entry.faceName[0] == u'@') continue;
        // Compares with the last kept face only, so A, A, B, A gives A, B, A.
        if (!collected.empty() && entry.faceName == lastFace) continue;
        // Stopping at 32,767 records keeps the returned count within a 16-bit Integer.
        if (collected.size() >= kMaxFaces) break;
        zm::gdi::LogFont lf;
        lf.charSet = entry.charSet;
        lf.weight = entry.weight;
        lf.italic = entry.italic;
        lf.faceName = entry.faceName;
        collected.push_back(std::move(lf));
        lastFace = entry.faceName;
    }
    m_items = std::move(collected);
    return int(m_items.size());
}

const zm::gdi::LogFont* FontFaceList::GetItem(std::size_t index) const
{
    return index < m_items.size() ? &m_items[index] : nullptr;
}
