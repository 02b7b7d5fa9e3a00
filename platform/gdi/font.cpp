/*
 * Turns a requested logical font into a finished, immutable one. CreateFontIndirect asks the font
 * engine for a family and then a face, scales the face's design units to whole pixels, and
 * collects the results in a Resolved that the Font constructor copies. With no face, fixed
 * proportions stand in, so the metrics are still filled.
 */
#include "platform/gdi/font.h"

#include <algorithm>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/font_face.h"
#include "platform/text/utf.h"

namespace zm::gdi {

struct Font::Resolved {
    LogFont logical;
    int em = 0;
    TextMetrics metrics;
    std::u16string family;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    const FontFace* face = nullptr;
};

Font::Font(const Resolved& r)
    : m_logical(r.logical), m_em(r.em), m_metrics(r.metrics), m_family(r.family),
      m_syntheticBold(r.syntheticBold), m_syntheticItalic(r.syntheticItalic), m_face(r.face)
{
}

namespace {

// Rounds halves up for a non-negative a and positive b: 7 / 2 gives 4.
long long RoundDiv(long long a, long long b) { return (a + b / 2) / b; }

} // namespace

FontHandle CreateFontIndirect(const LogFont& lf)
{
    Font::Resolved r;
    r.logical = lf;
    r.logical.faceName = std::u16string(text::CutWhole(r.logical.faceName, LogFont::kMaxFaceName));
    const bool bold = IsBoldWeight(lf.weight);
    auto& engine = FontEngine::Instance();
    r.family = engine.ResolveFamily(r.logical.faceName, lf.charSet);
    r.face = engine.FindFace(r.family, bold, lf.italic);
    if (r.face) {
        // The engine may answer with a face of another family or style, so the name is taken from
        // the face itself, and a style is synthesized only when it was asked for and the face
        // lacks it.
        r.family = r.face->Family();
        r.syntheticBold = bold && !r.face->Bold();
        r.syntheticItalic = lf.italic && !r.face->Italic();
    }
    const long long upem = r.face ? r.face->UnitsPerEm() : 1000;
    const long long asc = r.face ? r.face->Ascender() : 880;
    const long long desc = r.face ? r.face->Descender() : 120;
    // 64-bit: -INT_MIN must not overflow.
    const long long h = std::clamp<long long>(lf.height, -LogFont::kMaxPixelHeight, LogFont::kMaxPixelHeight);
    TextMetrics& m = r.metrics;
    if (h > 0) {
        // Positive: the cell height is given.
        r.em = int(std::max<long long>(1, RoundDiv(h * upem, asc + desc)));
        m.ascent = int(RoundDiv(h * asc, asc + desc));
        // Taken as the remainder so that rounding cannot change the requested cell: height 20 at
        // 880 to 120 gives 18 and 2.
        m.descent = int(h) - m.ascent;
    } else {
        r.em = h < 0 ? int(-h) : LogFont::kDefaultEmPixels;
        m.ascent = int(RoundDiv(r.em * asc, upem));
        m.descent = int(RoundDiv(r.em * desc, upem));
    }
    m.height = m.ascent + m.descent;
    // Stays at 0 for a face whose ascent and descent add up to less than the em.
    m.internalLeading = std::max(0, m.height - r.em);
    m.averageCharWidth = r.face ? int(RoundDiv(r.em * (long long)r.face->AverageWidth(), upem)) : r.em / 2;
    return std::make_shared<const Font>(r);
}

FontHandle DefaultFont()
{
    static const FontHandle font = CreateFontIndirect(LogFont{});
    return font;
}

} // namespace zm::gdi
