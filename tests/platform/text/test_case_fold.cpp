/*
 * Checks case-insensitive comparison and the folding beneath it, first on chosen pairs and then on
 * all 65536 UTF-16 code units against ICU. Folding works unit by unit, so a string keeps its
 * length.
 */
#include "platform/text/case_fold.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

using zm::text::EqualsIgnoreCase;
using zm::text::FoldCase;

namespace {

struct FoldCaseCase {
    std::u16string a;
    std::u16string b;
    bool equal;
};

class CaseFolding : public ::testing::TestWithParam<FoldCaseCase> {};

TEST_P(CaseFolding, KeysMatchWithoutRegardToLetterCase)
{
    const FoldCaseCase& c = GetParam();
    EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal);
    // Comparing and folding must agree, or a key found by one would be missed by the other.
    EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.equal);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CaseFolding, ::testing::Values(
    FoldCaseCase{u"Stamp", u"sTAMP", true},
    FoldCaseCase{u"ＡＢＣ", u"ａｂｃ", true},           // full-width Latin
    FoldCaseCase{u"ABC", u"ａｂｃ", false},             // width is not case
    FoldCaseCase{u"ΑΒΓ", u"αβγ", true},
    FoldCaseCase{u"あア", u"アあ", false},             // kana have no case
    FoldCaseCase{u"承認", u"承認", true},
    FoldCaseCase{u"ab", u"abc", false},
    FoldCaseCase{u"\U0001F600", u"\U0001F600", true}));   // surrogates pass unchanged

// The table made at build time folds every code unit as ICU's simple folding does.
TEST(CaseFolding, EveryCodeUnitFoldsAsIcuFoldsIt)
{
    // The counter is wider than 16 bits because a char16_t would wrap to 0 after 0xFFFF and the
    // loop would not end.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const UChar32 icu = (c >= 0xD800 && c <= 0xDFFF) ? static_cast<UChar32>(c) : u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT);
        // A folding outside the 16-bit range cannot fit one code unit, so the original unit is
        // expected instead.
        const char16_t expected = icu <= 0xFFFF ? static_cast<char16_t>(icu) : static_cast<char16_t>(c);
        ASSERT_EQ(static_cast<unsigned>(FoldCase(static_cast<char16_t>(c))), static_cast<unsigned>(expected))
            << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST(CaseFolding, FoldsToLowerCaseOneCodeUnitEach)
{
    EXPECT_EQ(FoldCase(u"Perlinde ＺＥＬ"), u"perlinde ｚｅｌ");
}

} // namespace
