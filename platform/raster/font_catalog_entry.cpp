/*
 * Builds a coverage as sorted ranges, joining neighbours, and finds characters in it by binary
 * search.
 */
#include "platform/raster/font_catalog_entry.h"

#include <algorithm>
#include <iterator>

namespace zm::gdi::raster {

void CharCoverage::Add(char32_t first, char32_t last)
{
    if (!m_ranges.empty() && m_ranges.back().second + 1 == first)
        m_ranges.back().second = last;
    else
        m_ranges.emplace_back(first, last);
}

bool CharCoverage::Has(char32_t ch) const
{
    // The first range starting after ch; only the one before it can hold ch.
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), ch,
                               [](char32_t c, const std::pair<char32_t, char32_t>& r) { return c < r.first; });
    return it != m_ranges.begin() && ch <= std::prev(it)->second;
}

} // namespace zm::gdi::raster
