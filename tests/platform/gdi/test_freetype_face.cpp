/*
 * Compares the advances DesignAdvances returns with those FreeType itself reports, for each
 * installed scalable face. The file and index pairs are gathered through fontconfig first, then
 * each face is opened in one shared FreeType library, checked and closed. A face FreeType cannot
 * open is passed over, but an empty list fails the test.
 */
#include "platform/raster/freetype_face.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include FT_ADVANCES_H

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every scalable face fontconfig lists, as file and index.
std::vector<std::pair<std::string, int>> InstalledFaces()
{
    std::vector<std::pair<std::string, int>> faces;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    if (FcFontSet* set = FcFontList(config, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                // The string belongs to the pattern, so it is copied before the font set is
                // destroyed.
                faces.emplace_back(reinterpret_cast<const char*>(file), index);
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // Sorted by path, then index, so the order does not depend on how fontconfig lists the fonts.
    std::sort(faces.begin(), faces.end());
    return faces;
}

// The advances read from the font's metrics table are those FreeType gives glyph by glyph.
TEST(FreeTypeFaceAdvances, AreFreeTypesOwnForEveryInstalledFace)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const auto faces = InstalledFaces();
    ASSERT_FALSE(faces.empty());
    for (const auto& [file, index] : faces) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), index, &face) != 0)
            continue;
        std::vector<FT_Fixed> expected(static_cast<std::size_t>(face->num_glyphs));
        // FT_LOAD_NO_SCALE gives advances in font units, so no size has to be set on the face.
        ASSERT_EQ(FT_Get_Advances(face, 0, static_cast<FT_UInt>(face->num_glyphs), FT_LOAD_NO_SCALE, expected.data()), 0)
            << file;
        const std::vector<std::uint16_t> got = zm::gdi::raster::FreeTypeFace::DesignAdvances(face);
        ASSERT_EQ(got.size(), expected.size()) << file;
        // DesignAdvances holds 16 bits a glyph: an advance of 70000 is expected as 65535, a
        // negative one as 0.
        for (std::size_t g = 0; g < got.size(); ++g)
            ASSERT_EQ(got[g], std::clamp<FT_Fixed>(expected[g], 0, 0xFFFF)) << file << " glyph " << g;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

} // namespace
