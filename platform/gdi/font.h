// A created font: a logical font resolved to installed faces, with deterministic integer
// metrics. Fonts are immutable and shared through FontHandle; deleting a font is dropping
// the last handle. Faces behind fonts are opened once per process by the FontEngine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/gdi/log_font.h"

namespace zm::gdi {

struct TextMetrics {
    int height = 0;            // ascent + descent: the cell height lines are stacked by
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;   // height - em
    int averageCharWidth = 0;
    friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

class FontFace;   // an opened font file (font_engine.h)

class Font {
public:
    const LogFont& Logical() const { return m_logical; }
    // The em height in pixels the font is drawn at.
    int EmPixels() const { return m_em; }
    const TextMetrics& Metrics() const { return m_metrics; }
    // Family name of the installed face the logical font resolved to; empty when no face at all
    // is installed (text in such a font is measured as empty and left out).
    const std::u16string& ResolvedFamily() const { return m_family; }
    bool SyntheticBold() const { return m_syntheticBold; }
    bool SyntheticItalic() const { return m_syntheticItalic; }
    const FontFace* Face() const { return m_face; }

    // Advance of each UTF-16 code unit in pixels (the second unit of a pair carries 0);
    // characters no installed face has advance 0.
    std::vector<int> Advances(std::u16string_view text) const;
    // Width = sum of the advances, height = the cell height.
    Size Measure(std::u16string_view text) const;

    // Built by CreateFontIndirect only.
    struct Resolved;
    explicit Font(const Resolved& r);

private:
    LogFont m_logical;
    int m_em = 0;
    TextMetrics m_metrics;
    std::u16string m_family;
    bool m_syntheticBold = false;
    bool m_syntheticItalic = false;
    const FontFace* m_face = nullptr;
};

using FontHandle = std::shared_ptr<const Font>;

// Never null: a face that is not installed resolves through the substitution table, then to
// the closest installed face. Heights are clamped to LogFont::kMaxPixelHeight.
FontHandle CreateFontIndirect(const LogFont& lf);
// The font a fresh surface has selected (the default face at the default size).
FontHandle DefaultFont();

} // namespace zm::gdi
