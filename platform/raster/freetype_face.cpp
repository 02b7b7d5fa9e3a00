#include "platform/raster/freetype_face.h"

#include <algorithm>

#include <cairo-ft.h>
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_MULTIPLE_MASTERS_H
#include FT_TRUETYPE_TAGS_H

namespace zm::gdi::raster {

namespace {

FontFace::Metrics MetricsOf(FT_Face ft)
{
    FontFace::Metrics m;
    if (ft->units_per_EM > 0)
        m.unitsPerEm = ft->units_per_EM;
    // Cell metrics follow the Windows ascent and descent of the OS/2 table, as a Windows font
    // mapper's do, so line heights match the faces these stand in for.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        m.ascender = os2->usWinAscent;
        m.descender = os2->usWinDescent;
        if (os2->xAvgCharWidth > 0)
            m.averageWidth = os2->xAvgCharWidth;
        if (os2->yStrikeoutSize > 0) {
            m.strikeoutPosition = os2->yStrikeoutPosition;
            m.strikeoutThickness = os2->yStrikeoutSize;
        }
    } else if (ft->ascender - ft->descender > 0) {
        m.ascender = ft->ascender;
        m.descender = -ft->descender;
    }
    if (ft->underline_thickness > 0) {
        m.underlinePosition = -ft->underline_position;
        m.underlineThickness = ft->underline_thickness;
    }
    if (!os2 || os2->yStrikeoutSize <= 0) {
        m.strikeoutPosition = m.ascender / 3;
        m.strikeoutThickness = m.underlineThickness;
    }
    return m;
}

// A sorted list rather than a hash table: a Japanese face maps some 11,000 characters, and
// hashing them all was most of the cost of opening the face.
FontFace::CharacterMap ReadCharacterMap(FT_Face ft)
{
    FontFace::CharacterMap cmap;
    if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) == 0) {
        cmap.reserve(static_cast<std::size_t>(std::max<FT_Long>(ft->num_glyphs, 0)));
        FT_UInt gid = 0;
        FT_ULong ch = FT_Get_First_Char(ft, &gid);
        while (gid != 0) {
            cmap.emplace_back(char32_t(ch), gid);
            ch = FT_Get_Next_Char(ft, ch, &gid);
        }
    }
    // In ascending order, each character once: FreeType answers the next character above the
    // one it is given.
    return cmap;
}

std::uint16_t BigEndian16(const FT_Byte* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// The advances as the font's horizontal metrics table holds them: a glyph past the table's
// long entries has the last one's advance. Read whole rather than asked of FreeType a glyph
// at a time, which for a Japanese face's 12,000 glyphs was a third of opening it.
std::vector<std::uint16_t> TableAdvances(FT_Face ft)
{
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    FT_ULong length = 0;
    if (!hhea || hhea->number_Of_HMetrics == 0 || FT_Load_Sfnt_Table(ft, TTAG_hmtx, 0, nullptr, &length) != 0)
        return {};
    const std::size_t longs = hhea->number_Of_HMetrics;
    const std::size_t glyphs = static_cast<std::size_t>(ft->num_glyphs);
    if (length < longs * 4 || longs > glyphs)
        return {};
    std::vector<FT_Byte> table(length);
    if (FT_Load_Sfnt_Table(ft, TTAG_hmtx, 0, table.data(), &length) != 0)
        return {};
    std::vector<std::uint16_t> out(glyphs);
    for (std::size_t g = 0; g < longs; ++g)
        out[g] = BigEndian16(&table[g * 4]);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(longs), out.end(), out[longs - 1]);
    return out;
}

} // namespace

std::vector<std::uint16_t> FreeTypeFace::DesignAdvances(FT_Face ft)
{
    const FT_Long glyphs = ft->num_glyphs;
    if (glyphs <= 0)
        return {};
    // Without variations the table's advances are what FreeType gives unscaled.
    if (!FT_HAS_MULTIPLE_MASTERS(ft))
        if (std::vector<std::uint16_t> fromTable = TableAdvances(ft); !fromTable.empty())
            return fromTable;
    std::vector<std::uint16_t> out;
    std::vector<FT_Fixed> adv(size_t(glyphs), 0);
    if (FT_Get_Advances(ft, 0, FT_UInt(glyphs), FT_LOAD_NO_SCALE, adv.data()) == 0) {
        out.reserve(adv.size());
        for (auto a : adv)
            out.push_back(std::uint16_t(std::clamp<FT_Fixed>(a, 0, 0xFFFF)));
    }
    return out;
}

FreeTypeFace* FreeTypeFace::Open(FT_Face ft, std::u16string family, bool bold, bool italic)
{
    const Metrics metrics = MetricsOf(ft);
    auto cmap = ReadCharacterMap(ft);
    return new FreeTypeFace(ft, std::move(family), bold, italic, metrics, std::move(cmap), DesignAdvances(ft));
}

FreeTypeFace::FreeTypeFace(FT_Face ft, std::u16string family, bool bold, bool italic, const Metrics& metrics,
                           CharacterMap cmap, std::vector<std::uint16_t> advances)
    : FontFace(std::move(family), bold, italic, metrics, std::move(cmap), std::move(advances))
{
    m_cairo = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    m_cairoBold = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    cairo_ft_font_face_set_synthesize(m_cairoBold, CAIRO_FT_SYNTHESIZE_BOLD);
}

} // namespace zm::gdi::raster
