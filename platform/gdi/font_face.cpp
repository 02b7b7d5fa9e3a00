/*
 * Maps text to glyphs and pixel advances. LayoutGlyphs, for drawing, and Font::Advances, for
 * measuring, walk the text by code point in the same way and ask the engine for a face for each
 * character, so both settle on the same glyphs.
 */
#include "platform/gdi/font_face.h"

#include "platform/gdi/font.h"
#include "platform/gdi/font_engine.h"

#include <algorithm>

namespace zm::gdi {

FontFace::FontFace(std::u16string family, bool bold, bool italic, const Metrics& metrics, CharacterMap cmap,
                   std::vector<std::uint16_t> advances)
    : m_family(std::move(family)), m_bold(bold), m_italic(italic), m_metrics(metrics), m_cmap(std::move(cmap)),
      m_advances(std::move(advances))
{
}

std::uint32_t FontFace::GlyphIndex(char32_t ch) const
{
    // The binary search relies on the map being in ascending character order.
    auto it = std::lower_bound(m_cmap.begin(), m_cmap.end(), ch,
                               [](const std::pair<char32_t, std::uint32_t>& e, char32_t c) { return e.first < c; });
    return it == m_cmap.end() || it->first != ch ? 0 : it->second;
}

int FontFace::AdvanceUnits(std::uint32_t glyph) const
{
    return glyph < m_advances.size() ? m_advances[glyph] : 0;
}

int FontFace::Advance(std::uint32_t glyph, int em) const
{
    const long long units = AdvanceUnits(glyph);
    // Adding half the em's units rounds to nearest: 1139 units of 2048 at 16 pixels is 18224, plus
    // 1024, over 2048, which gives 9.
    return int((units * em + m_metrics.unitsPerEm / 2) / m_metrics.unitsPerEm);
}

namespace {

// Next code point of UTF-16 text; lone surrogates come out as U+FFFD.
char32_t NextCodePoint(std::u16string_view s, size_t& i)
{
    // The caller must ensure i is inside the text; i moves on by one unit, or two for a pair.
    char16_t c = s[i++];
    // The bounds test precedes the look at the next unit, so a high surrogate ending the text
    // counts as lone. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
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
        // Saved before NextCodePoint moves i, so the glyph refers to its character's first unit.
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
    // Starting from zeros leaves 0 for the second unit of a pair and for characters without a
    // face.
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
