// A face of the raster back end: FreeType reads the font file once, and the two cairo faces
// (plain and emboldened) draw it.
#pragma once

#include "platform/gdi/font_face.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace zm::gdi::raster {

class FreeTypeFace final : public FontFace {
public:
    // Takes ownership of ft, which stays open for the cairo faces; never destroyed (faces live
    // until the process ends).
    static FreeTypeFace* Open(FT_Face ft, std::u16string family, bool bold, bool italic);

    // The cairo face for drawing; with syntheticBold one that emboldens the outlines.
    cairo_font_face_t* CairoFace(bool syntheticBold) const { return syntheticBold ? m_cairoBold : m_cairo; }

    // Each glyph's advance in design units, unscaled and unhinted.
    static std::vector<std::uint16_t> DesignAdvances(FT_Face ft);

    // Every face the back end hands out is one of these.
    static const FreeTypeFace& Of(const FontFace& face) { return static_cast<const FreeTypeFace&>(face); }

private:
    FreeTypeFace(FT_Face ft, std::u16string family, bool bold, bool italic, const Metrics& metrics,
                 CharacterMap cmap, std::vector<std::uint16_t> advances);

    cairo_font_face_t* m_cairo = nullptr;
    cairo_font_face_t* m_cairoBold = nullptr;
};

} // namespace zm::gdi::raster
