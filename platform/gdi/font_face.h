// One opened font file, kept for the life of the process: its character map, design-unit
// advances and vertical metrics read once, and the cairo faces that draw it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace zm::gdi {

class Font;

class FontFace {
public:
    // Takes ownership of ft; never destroyed (faces live until the process ends).
    FontFace(FT_Face ft, std::u16string family, bool bold, bool italic);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::u16string& Family() const { return m_family; }
    bool Bold() const { return m_bold; }
    bool Italic() const { return m_italic; }

    int UnitsPerEm() const { return m_unitsPerEm; }
    int Ascender() const { return m_ascender; }     // design units, positive up
    int Descender() const { return m_descender; }   // design units, positive down
    int AverageWidth() const { return m_averageWidth; }
    int UnderlinePosition() const { return m_underlinePosition; }   // below the baseline, positive down
    int UnderlineThickness() const { return m_underlineThickness; }
    int StrikeoutPosition() const { return m_strikeoutPosition; }   // above the baseline
    int StrikeoutThickness() const { return m_strikeoutThickness; }

    // 0 when the face has no glyph for the character.
    std::uint32_t GlyphIndex(char32_t ch) const;
    int AdvanceUnits(std::uint32_t glyph) const;
    // Pixel advance at an em of `em` pixels: rounded from design units, so it does not depend
    // on hinting or on the rasteriser.
    int Advance(std::uint32_t glyph, int em) const;

    // The cairo face for drawing; with syntheticBold one that emboldens the outlines.
    cairo_font_face_t* CairoFace(bool syntheticBold) const;

private:
    FT_Face m_ft;
    std::u16string m_family;
    bool m_bold;
    bool m_italic;
    int m_unitsPerEm = 1000;
    int m_ascender = 800;
    int m_descender = 200;
    int m_averageWidth = 500;
    int m_underlinePosition = 100;
    int m_underlineThickness = 50;
    int m_strikeoutPosition = 250;
    int m_strikeoutThickness = 50;
    std::unordered_map<char32_t, std::uint32_t> m_cmap;
    std::vector<std::uint16_t> m_advances;
    cairo_font_face_t* m_cairo = nullptr;
    cairo_font_face_t* m_cairoBold = nullptr;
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
