/*
 * Checks the rules of a CZmStampNames list: labels are unique without regard to case, yet entries
 * stand in code unit order, where case does count. Each entry carries an entity name, which the
 * caller gives or the list generates. Refused labels and failed lookups are reported by null or
 * false, whereas positions outside the list and a failed search for an entity name raise ComError.
 * After a refusal the tests read the list again to see that it is unchanged.
 */
#include "stampbook/CZmStampNames.h"

#include "platform/com/com_error.h"

#include "tests/stampbook/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Labels(const CZmStampNames& names)
{
    std::vector<std::u16string> labels;
    for (long i = 0; i < names.Count(); ++i)
        labels.push_back(names.Item(i)->LabelName());
    return labels;
}

// AddItem may write a generated name back into its second argument, so it needs a variable, and
// the by-value parameter supplies one. The default e is not empty, so nothing is generated;
// several entries may share it.
ComPtr<_CZmStampName> Add(CZmStampNames& names, const std::u16string& label, std::u16string entity = u"e")
{
    return names.AddItem(label, entity);
}

struct OrderCase {
    const char* what;
    std::vector<std::u16string> added;
    std::vector<std::u16string> listed;
};

class LabelOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LabelOrder, EntriesStandInCodeUnitOrderAndLabelsAreUniqueWhateverTheirCase)
{
    CZmStampNames names;
    for (const auto& label : GetParam().added)
        Add(names, label);
    EXPECT_EQ(Labels(names), GetParam().listed);
}

// B (0x42) sorts before a (0x61), and 承 (0x627F) before 確 (0x78BA). From b, B, a the list keeps b
// and a: B is refused as a duplicate of b, and the first spelling stays. The base label * is
// refused, but an empty label is accepted and sorts first.
INSTANTIATE_TEST_SUITE_P(Adds, LabelOrder, ::testing::Values(
    OrderCase{"upper case first", {u"a", u"c", u"B"}, {u"B", u"a", u"c"}},
    OrderCase{"upper case first in any order", {u"B", u"c", u"a"}, {u"B", u"a", u"c"}},
    OrderCase{"the first spelling wins", {u"b", u"B", u"a"}, {u"a", u"b"}},
    OrderCase{"prefix first", {u"abc", u"ab"}, {u"ab", u"abc"}},
    OrderCase{"case-blind duplicates refused", {u"abc", u"ABC", u"Abc"}, {u"abc"}},
    OrderCase{"full-width letters fold too", {u"ＡＢ", u"ａｂ"}, {u"ＡＢ"}},
    OrderCase{"japanese by code units", {u"承認", u"確認", u"A", u"あ"}, {u"A", u"あ", u"承認", u"確認"}},
    OrderCase{"base stamp refused", {u"*", u"**", u""}, {u"", u"**"}}),
    CaseName());

TEST(StampNames, ANewListHoldsNothingAndTheBaseStampIsNoEntry)
{
    CZmStampNames names;
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(names.FetchCollection().Count(), 0);
    EXPECT_EQ(names.BaseStampName(), u"*");
    EXPECT_TRUE(names.IsBaseStampName(u"*"));
    EXPECT_FALSE(names.IsBaseStampName(u"**"));
    EXPECT_FALSE(names.IsBaseStampName(u""));
    EXPECT_EQ(names.GetItem(u"*"), nullptr);
    EXPECT_FALSE(names.IsKeyUsed(u"*"));
    EXPECT_EQ(Add(names, u"*"), nullptr);
    EXPECT_EQ(names.Count(), 0);
}

TEST(StampNames, LookupIgnoresLetterCase)
{
    CZmStampNames names;
    Add(names, u"abc", u"e1");
    EXPECT_TRUE(names.IsKeyUsed(u"ABC"));
    EXPECT_EQ(Add(names, u"ABC"), nullptr);
    EXPECT_EQ(names.GetItem(u"aBc")->EntityName(), u"e1");
    EXPECT_FALSE(names.Remove(u"abd"));
    EXPECT_TRUE(names.Remove(u"ABC"));
    EXPECT_EQ(names.Count(), 0);
}

TEST(StampNames, PositionsAreZeroBasedAndOutsideTheListFail)
{
    CZmStampNames names;
    Add(names, u"b");
    Add(names, u"a");
    EXPECT_EQ(names.Item(0)->LabelName(), u"a");
    // Count() is the first position behind the end, since positions start at 0.
    EXPECT_THROW(names.Item(names.Count()), ComError);
    EXPECT_THROW(names.RemoveItem(-1), ComError);
    names.RemoveItem(0);
    EXPECT_EQ(Labels(names), std::vector<std::u16string>{u"b"});
}

TEST(StampNames, RenameKeepsTheEntityNameAndMovesTheEntryIntoOrder)
{
    CZmStampNames names;
    Add(names, u"a", u"ea");
    Add(names, u"b", u"eb");
    EXPECT_TRUE(names.Rename(u"A", u"c"));
    EXPECT_EQ(Labels(names), (std::vector<std::u16string>{u"b", u"c"}));
    EXPECT_EQ(names.GetItem(u"c")->EntityName(), u"ea");
    EXPECT_FALSE(names.Rename(u"zz", u"d"));
    EXPECT_EQ(Labels(names), (std::vector<std::u16string>{u"b", u"c"}));
}

TEST(StampNames, RenameRefusesALabelTheListWouldRefuseAndKeepsTheEntry)
{
    CZmStampNames names;
    Add(names, u"a", u"ea");
    Add(names, u"b", u"eb");
    EXPECT_FALSE(names.Rename(u"a", u"B"));
    EXPECT_FALSE(names.Rename(u"a", u"*"));
    EXPECT_EQ(Labels(names), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(names.GetItem(u"a")->EntityName(), u"ea");
    // A change of case only must succeed: the entry may not count as its own duplicate. The new
    // spelling also decides its place, as A sorts before b.
    EXPECT_TRUE(names.Rename(u"a", u"A"));
    EXPECT_EQ(Labels(names), (std::vector<std::u16string>{u"A", u"b"}));
    EXPECT_EQ(names.GetItem(u"A")->EntityName(), u"ea");
}

TEST(StampNames, AGivenEntityNameIsStoredAsGiven)
{
    CZmStampNames names;
    std::u16string entity = u"rad1A2B3";
    ASSERT_TRUE(names.AddItem(u"承認", entity));
    EXPECT_EQ(entity, u"rad1A2B3");
    EXPECT_EQ(names.GetItem(u"承認")->EntityName(), u"rad1A2B3");
}

TEST(StampNames, AFreshEntityNameIsATokenWithoutDotHandedBackToTheCaller)
{
    CZmStampNames names;
    std::set<std::u16string> tokens;
    for (int i = 0; i < 200; ++i) {
        std::u16string entity;
        // Builds labels that differ even without regard to case: the letter repeats after 26, but
        // then one more x follows. 0 gives stampAx, 26 gives stampAxx and 27 gives stampBxx.
        const std::u16string label = u"stamp" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                     std::u16string(static_cast<std::size_t>(i / 26 + 1), u'x');
        const ComPtr<_CZmStampName> entry = names.AddItem(label, entity);
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entity.empty());
        EXPECT_EQ(entity.find(u'.'), std::u16string::npos);
        EXPECT_EQ(entry->EntityName(), entity);
        tokens.insert(entity);
    }
    EXPECT_EQ(tokens.size(), 200u);
}

TEST(StampNames, AFreshEntityNameNeverTakesOverAnExistingDataFile)
{
    CZmStampNames names;
    std::vector<std::u16string> refused;
    // Returning true means that a data file of that name exists. The first three candidates are
    // turned down, so AddItem has to go on to a fourth, which must differ from them.
    names.SetEntityFileTest([&](const std::u16string& entity) {
        if (refused.size() < 3) {
            refused.push_back(entity);
            return true;
        }
        return false;
    });
    std::u16string entity;
    ASSERT_TRUE(names.AddItem(u"A", entity));
    EXPECT_EQ(refused.size(), 3u);
    EXPECT_EQ(std::find(refused.begin(), refused.end(), entity), refused.end());
}

TEST(StampNames, WhenNoFreeEntityNameIsFoundTheStampIsRefusedWithAnError)
{
    CZmStampNames names;
    Add(names, u"keep", u"e1");
    // Each candidate is reported as taken. The search must therefore have an end, and the error
    // has to come before the new entry enters the list.
    names.SetEntityFileTest([](const std::u16string&) { return true; });
    std::u16string entity;
    EXPECT_THROW(names.AddItem(u"new", entity), ComError);
    EXPECT_EQ(Labels(names), std::vector<std::u16string>{u"keep"});
}

} // namespace
