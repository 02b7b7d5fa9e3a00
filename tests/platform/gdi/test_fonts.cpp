/*
 * Checks the path from a logical font description to a usable font: the face is resolved to an
 * installed family, the height becomes an em size in pixels, and metrics and advances follow from
 * that. Most tests build a LogFont, pass it to CreateFontIndirect and look at the handle; the
 * others ask the shared FontEngine directly. The expected values depend on the IPA and DejaVu
 * fonts being installed.
 */
#include "platform/gdi/font.h"

#include <climits>

#include <gtest/gtest.h>

#include "platform/gdi/font_engine.h"

namespace zm::gdi {
namespace {

struct SubstituteCase {
    std::u16string face;
    std::u16string installed;
};

class FontSubstitution : public ::testing::TestWithParam<SubstituteCase> {};

// Asks twice, at the engine and through a created font, so that both ways must agree.
TEST_P(FontSubstitution, WindowsJapaneseFacesResolveToTheIpaFaces)
{
    EXPECT_EQ(FontEngine::Instance().ResolveFamily(GetParam().face, kShiftJisCharset), GetParam().installed);
    LogFont lf;
    lf.faceName = GetParam().face;
    lf.charSet = kShiftJisCharset;
    EXPECT_EQ(CreateFontIndirect(lf)->ResolvedFamily(), GetParam().installed);
}

// Full-width and half-width spellings and either case lead to the same family. An empty name and
// an unknown one both end at IPAPGothic.
INSTANTIATE_TEST_SUITE_P(
    Table, FontSubstitution,
    ::testing::Values(SubstituteCase{u"ＭＳ Ｐゴシック", u"IPAPGothic"}, SubstituteCase{u"ＭＳ ゴシック", u"IPAGothic"},
                      SubstituteCase{u"ＭＳ 明朝", u"IPAMincho"}, SubstituteCase{u"ＭＳ Ｐ明朝", u"IPAPMincho"},
                      SubstituteCase{u"MS PGothic", u"IPAPGothic"}, SubstituteCase{u"ms gothic", u"IPAGothic"},
                      SubstituteCase{u"ｍｓ ゴシック", u"IPAGothic"}, SubstituteCase{u"ｍｓ 明朝", u"IPAMincho"},
                      SubstituteCase{u"MS Mincho", u"IPAMincho"}, SubstituteCase{u"MS PMincho", u"IPAPMincho"},
                      SubstituteCase{u"IPA明朝", u"IPAMincho"}, SubstituteCase{u"", u"IPAPGothic"},
                      SubstituteCase{u"存在しない書体", u"IPAPGothic"}));

// The remaining fields keep the defaults of LogFont, so a test states only what matters to it.
LogFont Face(std::u16string face, int height)
{
    LogFont lf;
    lf.faceName = std::move(face);
    lf.height = height;
    return lf;
}

TEST(FontHeight, NegativeIsTheEmAndPositiveTheCell)
{
    // A negative height sets the em, so the cell, ascent plus descent, may come out taller than
    // 20.
    FontHandle em = CreateFontIndirect(Face(u"IPAGothic", -20));
    EXPECT_EQ(em->EmPixels(), 20);
    EXPECT_EQ(em->Metrics().height, em->Metrics().ascent + em->Metrics().descent);
    EXPECT_GE(em->Metrics().height, 20);

    // A positive height fixes the whole cell, so the em has to fit within it.
    FontHandle cell = CreateFontIndirect(Face(u"IPAGothic", 20));
    EXPECT_EQ(cell->Metrics().height, 20);
    EXPECT_LE(cell->EmPixels(), 20);

    FontHandle dflt = CreateFontIndirect(Face(u"IPAGothic", 0));
    EXPECT_EQ(dflt->EmPixels(), LogFont::kDefaultEmPixels);
}

TEST(FontMetrics, AreIntegerAdvancesOfTheDesign)
{
    // IPA Gothic is fixed-pitch: full-width characters advance one em, ASCII half of it.
    FontHandle f = CreateFontIndirect(Face(u"ＭＳ ゴシック", -20));
    std::vector<int> adv = f->Advances(u"印A");
    ASSERT_EQ(adv.size(), 2u);
    EXPECT_EQ(adv[0], 20);
    EXPECT_EQ(adv[1], 10);
    // The width is the sum of the advances, 20 + 10 = 30, and the height is that of the cell.
    EXPECT_EQ(f->Measure(u"印A"), (Size{30, f->Metrics().height}));
    // The same description gives the same numbers.
    FontHandle g = CreateFontIndirect(Face(u"ＭＳ ゴシック", -20));
    EXPECT_EQ(g->Metrics(), f->Metrics());
    EXPECT_EQ(g->Advances(u"印鑑ABC"), f->Advances(u"印鑑ABC"));
}

TEST(FontFallback, CharactersTheFaceLacksComeFromAnotherFace)
{
    FontHandle latin = CreateFontIndirect(Face(u"DejaVu Sans", -20));
    EXPECT_EQ(latin->ResolvedFamily(), u"DejaVu Sans");
    std::vector<int> adv = latin->Advances(u"Aあ");
    EXPECT_GT(adv[0], 0);
    EXPECT_GT(adv[1], 10);   // from a Japanese face: about one em
    // A surrogate pair carries its advance on the first unit; a lone surrogate is no fault.
    std::vector<int> pair = latin->Advances(u"\U0001F600\xD800");
    // There is one advance for each UTF-16 unit: two for the pair and one for the lone surrogate.
    ASSERT_EQ(pair.size(), 3u);
    EXPECT_GT(pair[0] + pair[1], 0);
}

TEST(FontBadInput, ExtremeHeightsAndNamesAreClamped)
{
    // INT_MIN has no positive counterpart in an int, so simply negating it would overflow; INT_MIN
    // + 1 is the lowest value that can be negated.
    for (int h : {INT_MIN, INT_MIN + 1, -1, 1, INT_MAX}) {
        FontHandle f = CreateFontIndirect(Face(u"IPAPGothic", h));
        EXPECT_GE(f->EmPixels(), 1);
        EXPECT_LE(f->EmPixels(), LogFont::kMaxPixelHeight);
    }
    FontHandle longName = CreateFontIndirect(Face(std::u16string(500, u'x'), -10));
    EXPECT_EQ(longName->Logical().faceName.size(), size_t(LogFont::kMaxFaceName));
    EXPECT_FALSE(longName->ResolvedFamily().empty());
}

TEST(FontNames, ALongFaceNameIsCutOnAWholeCharacter)
{
    // 30 letters and a surrogate pair make 32 units. Where the limit has room for only half of the
    // pair, the whole character is dropped, leaving the 30 letters.
    FontHandle f = CreateFontIndirect(Face(std::u16string(30, u'x') + u"\U0002000B", -10));
    EXPECT_EQ(f->Logical().faceName, std::u16string(30, u'x'));
}

TEST(FontStyle, BoldAndItalicAreSynthesisedWhenTheFaceHasNone)
{
    LogFont lf = Face(u"ＭＳ 明朝", -16);
    lf.weight = kWeightBold;
    lf.italic = true;
    FontHandle f = CreateFontIndirect(lf);
    // The resolved IPA face has no bold or italic of its own, so both styles have to be made from
    // the regular outlines.
    EXPECT_TRUE(f->SyntheticBold());
    EXPECT_TRUE(f->SyntheticItalic());
    LogFont dj = Face(u"DejaVu Sans", -16);
    dj.weight = kWeightBold;
    EXPECT_FALSE(CreateFontIndirect(dj)->SyntheticBold());   // DejaVu Sans Bold is installed
}

TEST(FontEnumeration, ListsJapaneseFacesWithCharacterSet128First)
{
    auto all = FontEngine::Instance().EnumerateFamilies(kDefaultCharset);
    ASSERT_FALSE(all.empty());
    bool sawIpa = false;
    for (size_t i = 0; i < all.size(); ++i) {
        // Names with a leading @ stand for vertical variants on Windows, and the list must not
        // hold them.
        EXPECT_NE(all[i].faceName.front(), u'@');
        // The family is listed once for each character set. Only its first entry is checked here,
        // since the second rightly carries another set.
        if (all[i].faceName == u"IPAPGothic" && !sawIpa) {
            sawIpa = true;
            EXPECT_EQ(all[i].charSet, kShiftJisCharset);
            // Stops the test before the next lines could read past the end of the list.
            ASSERT_LT(i + 1, all.size());
            EXPECT_EQ(all[i + 1].faceName, u"IPAPGothic");
            EXPECT_EQ(all[i + 1].charSet, kAnsiCharset);
        }
        if (all[i].faceName == u"DejaVu Sans") {
            EXPECT_EQ(all[i].charSet, kAnsiCharset);
        }
    }
    EXPECT_TRUE(sawIpa);
    // Naming a character set filters the list, while kDefaultCharset above lets all sets through.
    for (const auto& e : FontEngine::Instance().EnumerateFamilies(kShiftJisCharset))
        EXPECT_EQ(e.charSet, kShiftJisCharset);
    // The family filter ignores case, and the two entries are the same face under its two
    // character sets.
    auto one = FontEngine::Instance().EnumerateFamilies(kDefaultCharset, u"ipamincho");
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].faceName, u"IPAMincho");
    // Enumerating again gives the same list.
    EXPECT_EQ(FontEngine::Instance().EnumerateFamilies(kDefaultCharset).size(), all.size());
}

} // namespace
} // namespace zm::gdi
