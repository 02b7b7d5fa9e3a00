/*
 * Checks that shortening UTF-16 text to a number of code units does not split a surrogate pair.
 */
#include "platform/text/utf.h"

#include <gtest/gtest.h>

namespace {

struct CutCase {
    const char* name;
    std::u16string text;
    std::size_t maxUnits;
    std::u16string kept;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutWhole : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutWhole, NeverLeavesHalfACharacter)
{
    EXPECT_EQ(zm::text::CutWhole(GetParam().text, GetParam().maxUnits), GetParam().kept);
}

// U+2000B takes two units, so in "ab\U0002000Bc" a limit of 3 falls inside it and keeps 2 units,
// while a limit of 4 keeps it whole.
INSTANTIATE_TEST_SUITE_P(Cuts, CutWhole, ::testing::Values(
    CutCase{"Short", u"印鑑", 31, u"印鑑"},
    CutCase{"Plain", u"abcdef", 3, u"abc"},
    CutCase{"PairAcrossTheCut", u"ab\U0002000Bc", 3, u"ab"},
    CutCase{"PairBeforeTheCut", u"ab\U0002000Bc", 4, u"ab\U0002000B"},
    CutCase{"Nothing", u"\U0002000B", 1, u""},
    CutCase{"Zero", u"abc", 0, u""}));

} // namespace
