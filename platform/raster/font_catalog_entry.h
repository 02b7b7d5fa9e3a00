// One installed font file (or collection member) of the font catalog, as fontconfig lists it:
// what the catalog needs to name, choose and fall back to it without asking fontconfig again.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zm::gdi::raster {

// The characters a face covers, as ascending ranges of code points.
class CharCoverage {
public:
    void Add(char32_t first, char32_t last);   // in ascending order, after every earlier range
    bool Has(char32_t ch) const;
    const std::vector<std::pair<char32_t, char32_t>>& Ranges() const { return m_ranges; }

    friend bool operator==(const CharCoverage&, const CharCoverage&) = default;

private:
    std::vector<std::pair<char32_t, char32_t>> m_ranges;
};

struct CatalogEntry {
    std::string file;
    int index = 0;
    std::u16string family;                 // the name the family enumeration reports
    std::vector<std::u16string> names;     // every family name, any language
    int weight = 0;                        // fontconfig's weight and slant
    int slant = 0;
    CharCoverage coverage;                 // for fallback choices without opening the file

    // Kana and kanji, or the Latin letters, as the family enumeration reports a face.
    bool Japanese() const { return coverage.Has(0x3042) && coverage.Has(0x4E00); }
    bool Latin() const { return coverage.Has(U'A') && coverage.Has(U'z'); }

    friend bool operator==(const CatalogEntry&, const CatalogEntry&) = default;
};

} // namespace zm::gdi::raster
