/*
 * Checks how the list of font faces sorts, finds and refuses entries, each a name with a character
 * set. The tests add faces, then read them back by position or by name. The list sorts as it takes
 * faces in, so a position is not the order of adding. Names are matched without regard to letter
 * case, both in lookups and when a duplicate is refused.
 */
#include "stampbook/CZm_FontNames.h"

#include "platform/com/com_error.h"

#include "tests/stampbook/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct Face {
    std::u16string name;
    std::int16_t charSet;
};

std::vector<std::u16string> Faces(const CZm_FontNames& list)
{
    std::vector<std::u16string> faces;
    for (std::int16_t i = 0; i < list.Count(); ++i)
        faces.push_back(list.Item(i)->FaceName());
    return faces;
}

struct OrderCase {
    const char* what;
    std::vector<Face> added;
    std::vector<std::u16string> listed;
};

class FontListOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FontListOrder, ShiftJisFacesComeFirstThenTheOthersEachInCodeUnitOrder)
{
    CZm_FontNames list;
    for (const Face& face : GetParam().added)
        list.AddItem(face.name, face.charSet);
    EXPECT_EQ(Faces(list), GetParam().listed);
}

// Only set 128 goes to the front, so Batang with 129 sorts among the others. Code units decide
// within each part: Zapf (Z is 0x5A) precedes arial (a is 0x61).
INSTANTIATE_TEST_SUITE_P(Adds, FontListOrder, ::testing::Values(
    OrderCase{"mixed",
              {{u"Times", 0}, {u"ＭＳ 明朝", 128}, {u"Arial", 0}, {u"IPAGothic", 128}},
              {u"IPAGothic", u"ＭＳ 明朝", u"Arial", u"Times"}},
    OrderCase{"case counts in the order",
              {{u"arial", 0}, {u"Zapf", 0}, {u"Batang", 129}},
              {u"Batang", u"Zapf", u"arial"}},
    OrderCase{"prefix first",
              {{u"IPAPGothic", 128}, {u"IPAP", 128}, {u"IPA", 0}},
              {u"IPAP", u"IPAPGothic", u"IPA"}},
    OrderCase{"other sets after every Shift-JIS face",
              {{u"A", 1}, {u"Z", 128}, {u"B", 2}, {u"Y", 128}},
              {u"Y", u"Z", u"A", u"B"}}),
    CaseName());

TEST(FontList, AFaceDifferingOnlyInLetterCaseIsRefusedAndKeepsTheFirstCharSet)
{
    CZm_FontNames list;
    ASSERT_TRUE(list.AddItem(u"Arial", 0));
    EXPECT_EQ(list.AddItem(u"ARIAL", 128), nullptr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.CharSet(u"arial"), 0);
    EXPECT_EQ(list.CharSet(u"Arial"), 0);
    EXPECT_TRUE(list.IsKeyUsed(u"aRIAL"));
}

TEST(FontList, UnlistedFacesHaveCharSetZeroAndPositionsOutsideTheListFail)
{
    CZm_FontNames list;
    EXPECT_EQ(list.CharSet(u"IPAMincho"), 0);
    EXPECT_EQ(list.GetItem(u"IPAMincho"), nullptr);
    EXPECT_THROW(list.Item(0), ComError);
    list.AddItem(u"IPAMincho", 128);
    EXPECT_EQ(list.CharSet(u"IPAMincho"), 128);
    // Positions count from 0, so with one face listed both 1 and -1 are outside.
    EXPECT_THROW(list.Item(1), ComError);
    EXPECT_THROW(list.RemoveItem(-1), ComError);
    list.RemoveItem(0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(FontList, OneListPerThread)
{
    g_objFontNames.AddItem(u"IPAGothic", 128);
    // Starts at -1 so that the 0 expected below must have been read on the other thread.
    std::int16_t countOnOtherThread = -1;
    std::thread([&] { countOnOtherThread = g_objFontNames.Count(); }).join();
    EXPECT_EQ(countOnOtherThread, 0);
    EXPECT_EQ(g_objFontNames.CharSet(u"IPAGothic"), 128);
    // This thread's list outlives the test, and a face left in it would reach later tests.
    g_objFontNames.RemoveItem(0);
}

} // namespace
