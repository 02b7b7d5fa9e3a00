// One opened font file, kept for the life of the process: its character map, design-unit
// advances and vertical metrics, read once by the raster back end that opened it (which
// also keeps what draws it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

namespace zm::gdi {

class Font;

class FontFace {
public:
    // In design units; ascender and underline position positive up, the others down.
    struct Metrics {
        int unitsPerEm = 1000;
        int ascender = 800;
        int descender = 200;
        int averageWidth = 500;
        int underlinePosition = 100;   // below the baseline, positive down
        int underlineThickness = 50;
        int strikeoutPosition = 250;   // above the baseline
        int strikeoutThickness = 50;
    };

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::u16string& Family() const { return m_family; }
    bool Bold() const { return m_bold; }
    bool Italic() const { return m_italic; }

    int UnitsPerEm() const { return m_metrics.unitsPerEm; }
    int Ascender() const { return m_metrics.ascender; }
    int Descender() const { return m_metrics.descender; }
    int AverageWidth() const { return m_metrics.averageWidth; }
    int UnderlinePosition() const { return m_metrics.underlinePosition; }
    int UnderlineThickness() const { return m_metrics.underlineThickness; }
    int StrikeoutPosition() const { return m_metrics.strikeoutPosition; }
    int StrikeoutThickness() const { return m_metrics.strikeoutThickness; }

    // 0 when the face has no glyph for the character.
    std::uint32_t GlyphIndex(char32_t ch) const;
    int AdvanceUnits(std::uint32_t glyph) const;
    // Pixel advance at an em of `em` pixels: rounded from design units, so it does not depend
    // on hinting or on the rasteriser.
    int Advance(std::uint32_t glyph, int em) const;

    // Character and glyph pairs in ascending character order, as a font's own map lists them.
    using CharacterMap = std::vector<std::pair<char32_t, std::uint32_t>>;

protected:
    // Faces are made by the raster back end only, and never destroyed.
    FontFace(std::u16string family, bool bold, bool italic, const Metrics& metrics, CharacterMap cmap,
             std::vector<std::uint16_t> advances);
    virtual ~FontFace() = default;

private:
    std::u16string m_family;
    bool m_bold;
    bool m_italic;
    Metrics m_metrics;
    CharacterMap m_cmap;
    std::vector<std::uint16_t> m_advances;
};

// A glyph of a laid-out run: which face draws it and its pen position from the run's start.
struct PlacedGlyph {
    const FontFace* face = nullptr;
    std::uint32_t glyph = 0;
    std::size_t unit = 0;   // index of the glyph's first UTF-16 code unit in the text
};

// Lays out text in a font with per-character fallback; characters no face has are skipped
// (they advance 0). Line breaks are not interpreted.
std::vector<PlacedGlyph> LayoutGlyphs(const Font& font, std::u16string_view text);

} // namespace zm::gdi
