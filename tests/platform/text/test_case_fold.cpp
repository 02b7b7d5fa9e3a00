#include "platform/text/case_fold.h"

#include <gtest/gtest.h>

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

TEST(CaseFolding, FoldsToLowerCaseOneCodeUnitEach)
{
    EXPECT_EQ(FoldCase(u"Perlinde ＺＥＬ"), u"perlinde ｚｅｌ");
}

} // namespace
