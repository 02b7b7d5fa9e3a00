/*
 * Adds, finds and removes entries in a Collection by key and by position, then checks the order of
 * what is left. Positions count from 1, and IndexOfKey answers 0 for a key that is not there. The
 * failing calls run as a table: one fixture builds the same two entries for each case, ErrorOf
 * catches the error number raised, and Items shows that nothing moved.
 */
#include "platform/ole/collection.h"

#include "platform/com/com_error.h"
#include "platform/ole/ole_errors.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Copies the items out in iteration order, so one comparison checks both content and order. The
// entries must hold strings, since bstrVal() is read from each.
std::vector<std::u16string> Items(const Collection& c)
{
    std::vector<std::u16string> out;
    for (const Collection::Entry& e : c)
        out.push_back(e.item.bstrVal());
    return out;
}

using zmtest::ErrorOf;

TEST(Collection, AddsAtTheEndOrBeforeAKeyAndWalksInOrder)
{
    Collection c;
    c.Add(Variant(u"b"), u"b");
    c.Add(Variant(u"d"), u"d");
    c.Add(Variant(u"a"), u"a", u"B");         // before "b", found without regard to case
    c.Add(Variant(u"c"), u"c", u"d");
    // Before this call the order is a, b, c, d; position 1 is "a", so "0" becomes the new first
    // item.
    c.AddBefore(Variant(u"0"), u"0", 1);
    c.Add(Variant(u"no key"));
    EXPECT_EQ(Items(c), (std::vector<std::u16string>{u"0", u"a", u"b", u"c", u"d", u"no key"}));
    EXPECT_EQ(c.Count(), 6);
    EXPECT_EQ(c.Item(1).bstrVal(), u"0");
    EXPECT_EQ(c.Item(6).bstrVal(), u"no key");
}

TEST(Collection, KeysMatchWithoutRegardToCase)
{
    Collection c;
    c.Add(Variant(u"first"), u"Stamp");
    c.Add(Variant(u"wide"), u"ＷＩＤＥ");
    EXPECT_EQ(c.Item(u"STAMP").bstrVal(), u"first");
    EXPECT_EQ(c.Item(u"ｗｉｄｅ").bstrVal(), u"wide");   // full-width letters fold among themselves
    EXPECT_EQ(c.IndexOfKey(u"WIDE"), 0);                 // but are not their ASCII forms
    EXPECT_EQ(c.IndexOfKey(u"stamp"), 1);
    EXPECT_EQ(c.IndexOfKey(u"stamps"), 0);
    EXPECT_EQ(c.IndexOfKey(u"印"), 0);
    // Japanese keys compare exactly.
    c.Add(Variant(u"second"), u"印鑑");
    EXPECT_EQ(c.Item(u"印鑑").bstrVal(), u"second");
    // The key keeps the spelling it was added with.
    EXPECT_EQ(c.begin()->key, u"Stamp");
}

TEST(Collection, RemovesByKeyAndByPosition)
{
    Collection c;
    for (const char16_t* k : {u"a", u"b", u"c", u"d"})
        c.Add(Variant(k), k);
    // Removing "B" takes out "b" and leaves a, c, d; position 1 is then "a", which leaves c, d.
    c.Remove(u"B");
    c.Remove(1);
    EXPECT_EQ(Items(c), (std::vector<std::u16string>{u"c", u"d"}));
    EXPECT_EQ(c.IndexOfKey(u"b"), 0);
    c.Add(Variant(u"b again"), u"b");   // a removed key can be used again
    EXPECT_EQ(c.Item(u"b").bstrVal(), u"b again");
}

struct FailCase {
    const char* name;
    std::function<void(Collection&)> call;
    HRESULT error;
};

class CollectionErrors : public ::testing::TestWithParam<FailCase> {};

// The item list is compared after the error as well, so a call that inserts or erases first and
// checks later fails here.
TEST_P(CollectionErrors, RaiseTheRuntimeNumberAndLeaveTheCollectionAlone)
{
    Collection c;
    c.Add(Variant(u"x"), u"abc");
    c.Add(Variant(u"y"), u"def");
    EXPECT_EQ(ErrorOf([&] { GetParam().call(c); }), GetParam().error);
    EXPECT_EQ(Items(c), (std::vector<std::u16string>{u"x", u"y"}));
}

// An unknown key gives the illegal-call error, a position outside 1 to Count() the subscript
// error. With two entries, 3 is refused by AddBefore too: it needs an existing item to stand
// before and does not append.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionErrors,
    ::testing::Values(
        FailCase{"DuplicateKeyOtherCase", [](Collection& c) { c.Add(Variant(u"z"), u"ABC"); }, CTL_E_KEYALREADYUSED},
        FailCase{"DuplicateKeyBefore", [](Collection& c) { c.Add(Variant(u"z"), u"Def", u"abc"); }, CTL_E_KEYALREADYUSED},
        FailCase{"MissingBeforeKey", [](Collection& c) { c.Add(Variant(u"z"), u"z", u"nope"); }, CTL_E_ILLEGALFUNCTIONCALL},
        FailCase{"BeforePositionZero", [](Collection& c) { c.AddBefore(Variant(u"z"), u"z", 0); }, CTL_E_SUBSCRIPTOUTOFRANGE},
        FailCase{"BeforePastEnd", [](Collection& c) { c.AddBefore(Variant(u"z"), u"z", 3); }, CTL_E_SUBSCRIPTOUTOFRANGE},
        FailCase{"ItemMissingKey", [](Collection& c) { (void)c.Item(u"zzz"); }, CTL_E_ILLEGALFUNCTIONCALL},
        FailCase{"ItemZero", [](Collection& c) { (void)c.Item(0L); }, CTL_E_SUBSCRIPTOUTOFRANGE},
        FailCase{"ItemPastEnd", [](Collection& c) { (void)c.Item(3L); }, CTL_E_SUBSCRIPTOUTOFRANGE},
        FailCase{"RemoveMissingKey", [](Collection& c) { c.Remove(u"zzz"); }, CTL_E_ILLEGALFUNCTIONCALL},
        FailCase{"RemovePastEnd", [](Collection& c) { c.Remove(3L); }, CTL_E_SUBSCRIPTOUTOFRANGE}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

// Position 1 is out of range while Count() is 0.
TEST(Collection, EmptyCollectionHasNoFirstItem)
{
    Collection c;
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.begin(), c.end());
    EXPECT_EQ(ErrorOf([&] { (void)c.Item(1L); }), CTL_E_SUBSCRIPTOUTOFRANGE);
}

} // namespace
