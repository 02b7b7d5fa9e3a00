#include "platform/gdi/font_face.h"

#include <algorithm>

#include <cairo-ft.h>
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include "platform/gdi/font.h"
#include "platform/gdi/font_engine.h"

namespace zm::gdi {

FontFace::FontFace(FT_Face ft, std::u16string family, bool bold, bool italic)
    : m_ft(ft), m_family(std::move(family)), m_bold(bold), m_italic(italic)
{
    if (m_ft->units_per_EM > 0)
        m_unitsPerEm = m_ft->units_per_EM;
    // Cell metrics follow the Windows ascent and descent of the OS/2 table, as a Windows font
    // mapper's do, so line heights match the faces these stand in for.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_ft, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        m_ascender = os2->usWinAscent;
        m_descender = os2->usWinDescent;
        if (os2->xAvgCharWidth > 0)
            m_averageWidth = os2->xAvgCharWidth;
        if (os2->yStrikeoutSize > 0) {
            m_strikeoutPosition = os2->yStrikeoutPosition;
            m_strikeoutThickness = os2->yStrikeoutSize;
        }
    } else if (m_ft->ascender - m_ft->descender > 0) {
        m_ascender = m_ft->ascender;
        m_descender = -m_ft->descender;
    }
    if (m_ft->underline_thickness > 0) {
        m_underlinePosition = -m_ft->underline_position;
        m_underlineThickness = m_ft->underline_thickness;
    }
    if (!os2 || os2->yStrikeoutSize <= 0) {
        m_strikeoutPosition = m_ascender / 3;
        m_strikeoutThickness = m_underlineThickness;
    }

    if (FT_Select_Charmap(m_ft, FT_ENCODING_UNICODE) == 0) {
        FT_UInt gid = 0;
        FT_ULong ch = FT_Get_First_Char(m_ft, &gid);
        while (gid != 0) {
            m_cmap.emplace(char32_t(ch), gid);
            ch = FT_Get_Next_Char(m_ft, ch, &gid);
        }
    }
    const FT_Long glyphs = m_ft->num_glyphs;
    if (glyphs > 0) {
        std::vector<FT_Fixed> adv(size_t(glyphs), 0);
        if (FT_Get_Advances(m_ft, 0, FT_UInt(glyphs), FT_LOAD_NO_SCALE, adv.data()) == 0) {
            m_advances.reserve(adv.size());
            for (auto a : adv)
                m_advances.push_back(std::uint16_t(std::clamp<FT_Fixed>(a, 0, 0xFFFF)));
        }
    }
    m_cairo = cairo_ft_font_face_create_for_ft_face(m_ft, FT_LOAD_NO_HINTING);
    m_cairoBold = cairo_ft_font_face_create_for_ft_face(m_ft, FT_LOAD_NO_HINTING);
    cairo_ft_font_face_set_synthesize(m_cairoBold, CAIRO_FT_SYNTHESIZE_BOLD);
}

std::uint32_t FontFace::GlyphIndex(char32_t ch) const
{
    auto it = m_cmap.find(ch);
    return it == m_cmap.end() ? 0 : it->second;
}

int FontFace::AdvanceUnits(std::uint32_t glyph) const
{
    return glyph < m_advances.size() ? m_advances[glyph] : 0;
}

int FontFace::Advance(std::uint32_t glyph, int em) const
{
    const long long units = AdvanceUnits(glyph);
    return int((units * em + m_unitsPerEm / 2) / m_unitsPerEm);
}

cairo_font_face_t* FontFace::CairoFace(bool syntheticBold) const
{
    return syntheticBold ? m_cairoBold : m_cairo;
}

namespace {

// Next code point of UTF-16 text; lone surrogates come out as U+FFFD.
char32_t NextCodePoint(std::u16string_view s, size_t& i)
{
    char16_t c = s[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
        char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i]) - 0xDC00);
        ++i;
        return cp;
    }
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0xFFFD;
    return c;
}

} // namespace

std::vector<PlacedGlyph> LayoutGlyphs(const Font& font, std::u16string_view text)
{
    std::vector<PlacedGlyph> out;
    out.reserve(text.size());
    auto& engine = FontEngine::Instance();
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        char32_t ch = NextCodePoint(text, i);
        const FontFace* face = engine.FaceForChar(font.Face(), ch);
        if (face)
            out.push_back(PlacedGlyph{face, face->GlyphIndex(ch), at});
    }
    return out;
}

std::vector<int> Font::Advances(std::u16string_view text) const
{
    std::vector<int> out(text.size(), 0);
    auto& engine = FontEngine::Instance();
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        char32_t ch = NextCodePoint(text, i);
        if (const FontFace* face = engine.FaceForChar(m_face, ch))
            out[at] = face->Advance(face->GlyphIndex(ch), m_em);
    }
    return out;
}

Size Font::Measure(std::u16string_view text) const
{
    int w = 0;
    for (int a : Advances(text))
        w += a;
    return Size{w, m_metrics.height};
}

} // namespace zm::gdi
