/*
 * Pins down the rules of the small value classes a stamp is built from: the type number and its
 * three flags, the check value, the stamp text with its edit form, the comma-joined item list and
 * the colour. Rules with many inputs run as parameterised tests, where a case struct holds input
 * and expected result and one body serves the whole table. Single tests cover start values,
 * rejected input and state kept between calls. The colour dialog is answered by a scripted port,
 * so no test waits for a user.
 */
#include "stampbook/CZm_Check.h"
#include "stampbook/CZm_Color.h"
#include "stampbook/CZm_CommaStream.h"
#include "stampbook/CZmStampText.h"
#include "stampbook/CZmStampType.h"

#include "platform/com/com_error.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/scripted_common_dialogs.h"

#include "tests/stampbook/case_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct TypeCase {
    bool caption, date, name;
    std::u16string type;
};

class StampTypeFlags : public ::testing::TestWithParam<TypeCase> {};

TEST_P(StampTypeFlags, FlagsGiveTheTypeAndTheTypeGivesTheFlags)
{
    const TypeCase& c = GetParam();
    CZmStampType built;
    built.PrepareStampType(c.caption, c.date, c.name);
    EXPECT_EQ(built.StampType(), c.type);

    CZmStampType read;
    read.StampType(c.type);
    EXPECT_EQ(read.IsStampCaption(), c.caption);
    EXPECT_EQ(read.IsStampDate(), c.date);
    EXPECT_EQ(read.IsStampName(), c.name);
}

// All eight flag combinations are listed. The numbers are not a bit mask: name alone is 3, while
// caption with date is 4, so a type cannot be put together by adding flag values.
INSTANTIATE_TEST_SUITE_P(AllTypes, StampTypeFlags, ::testing::Values(
    TypeCase{false, false, false, u"0"}, TypeCase{true, false, false, u"1"},
    TypeCase{false, true, false, u"2"}, TypeCase{false, false, true, u"3"},
    TypeCase{true, true, false, u"4"}, TypeCase{true, false, true, u"5"},
    TypeCase{false, true, true, u"6"}, TypeCase{true, true, true, u"7"}));

TEST(StampType, StartsWithEverythingAndKeepsItsTypeWhenTheTextIsNoNumber)
{
    CZmStampType type;
    EXPECT_EQ(type.StampType(), u"7");
    // Text that is no number raises ComError and must leave the former type in place, which the
    // next line checks.
    EXPECT_THROW(type.StampType(u"caption"), ComError);
    EXPECT_EQ(type.StampType(), u"7");
}

// A number outside 0 to 7 is accepted without an error, unlike text that is no number; it just
// leaves all three flags off.
TEST(StampType, TypesOutsideTheTableDrawNothing)
{
    for (const std::u16string text : {u"8", u"-1"}) {
        CZmStampType type;
        type.StampType(text);
        EXPECT_FALSE(type.IsStampCaption() || type.IsStampDate() || type.IsStampName());
    }
}

TEST(Check, OnlyOneIsChecked)
{
    CZm_Check check;
    EXPECT_EQ(check.value(), 0);
    check.Bool(true);
    EXPECT_EQ(check.value(), 1);
    // One stored number backs both views: Bool(true) stores 1, and storing 2 makes Bool() false
    // again.
    check.value(2);
    EXPECT_FALSE(check.Bool());
    EXPECT_EQ(check.value(), 2);
}

struct EditCase {
    std::u16string edit;    // as the text box shows it
    std::u16string stamp;   // as stored
};

class StampTextForms : public ::testing::TestWithParam<EditCase> {};

TEST_P(StampTextForms, EditFormAndStampFormConvertBothWays)
{
    CZmStampText text;
    text.EditText(GetParam().edit);
    EXPECT_EQ(text.Text(), GetParam().stamp);
    EXPECT_EQ(text.EditText(), GetParam().edit);
    // Asking for the edit form must not alter the stored form, so it is compared again after the
    // read.
    EXPECT_EQ(text.Text(), GetParam().stamp);
}

INSTANTIATE_TEST_SUITE_P(Lines, StampTextForms, ::testing::Values(
    EditCase{u"", u""},
    EditCase{u"営業部\r\n鈴木", u"営業部;鈴木"},
    EditCase{u"a\r\n\r\nb", u"a;;b"},
    EditCase{u"closing\r\n", u"closing;"},
    EditCase{u"\r\n\r\n", u";;"}));

TEST(StampText, LoneCarriageReturnsAndLineFeedsStay)
{
    CZmStampText text;
    // Only a CR directly followed by LF becomes a semicolon. In the run LF CR CR LF, the first CR
    // is followed by another CR and stays, and the last two characters form the pair.
    text.EditText(u"a\rb\nc\n\r\r\nd");
    EXPECT_EQ(text.Text(), u"a\rb\nc\n\r;d");
}

struct CommaCase {
    std::vector<std::u16string> put;
    std::u16string stream;
    std::vector<std::u16string> picked;   // what picking put.size() + 1 times gives
};

class CommaStreamItems : public ::testing::TestWithParam<CommaCase> {};

TEST_P(CommaStreamItems, PutItemsReadBackAsPicked)
{
    const CommaCase& c = GetParam();
    CZm_CommaStream writer;
    std::u16string last;
    for (const auto& item : c.put)
        last = writer.PutItem(item);
    EXPECT_EQ(writer.Stream(), c.stream);
    EXPECT_EQ(last, c.stream);

    CZm_CommaStream reader;
    reader.Stream(writer.Stream());
    std::vector<std::u16string> picked;
    // The expected list sets the number of picks, and each list ends with a pick past the last
    // item, which gives empty text.
    for (std::size_t i = 0; i < c.picked.size(); ++i)
        picked.push_back(reader.PickItem());
    EXPECT_EQ(picked, c.picked);
}

// Items are joined without escaping, so the single item "a,b" reads back as two. An empty item put
// into an empty stream leaves no trace ("" then "x" gives "x"), but after a first item it adds its
// comma ("x,,").
INSTANTIATE_TEST_SUITE_P(Items, CommaStreamItems, ::testing::Values(
    CommaCase{{u"A", u"B"}, u"A,B", {u"A", u"B", u""}},
    CommaCase{{u"", u"x"}, u"x", {u"x", u""}},
    CommaCase{{u"x", u"", u""}, u"x,,", {u"x", u"", u"", u""}},
    CommaCase{{u"a,b"}, u"a,b", {u"a", u"b", u""}},
    CommaCase{{u"ＭＳ Ｐゴシック", u"16", u"False"}, u"ＭＳ Ｐゴシック,16,False",
              {u"ＭＳ Ｐゴシック", u"16", u"False", u""}},
    CommaCase{{}, u"", {u"", u""}}));

TEST(CommaStream, PickingLeavesTheStreamAndClearEmptiesBoth)
{
    CZm_CommaStream stream;
    stream.Stream(u"K,e1");
    EXPECT_EQ(stream.PickItem(), u"K");
    EXPECT_EQ(stream.Stream(), u"K,e1");
    EXPECT_EQ(stream.PutItem(u"z"), u"K,e1,z");
    EXPECT_EQ(stream.PickItem(), u"e1");   // the rest is not changed by a put
    stream.ClearItem();
    EXPECT_EQ(stream.Stream(), u"");
    EXPECT_EQ(stream.PickItem(), u"");
}

// Positions in these texts are 16-bit numbers for their other readers: a
// separator beyond that range is refused with the overflow error.
struct OverflowCase {
    const char* what;
    char16_t separator;
    std::function<void(const std::u16string&)> convert;
};

class SixteenBitPositions : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(SixteenBitPositions, ASeparatorBeyondTheRangeOverflows)
{
    const OverflowCase& c = GetParam();
    // Counted from one, this separator stands at 32767, the largest signed 16-bit number; one more
    // x below moves it to 32768.
    EXPECT_NO_THROW(c.convert(std::u16string(32766, u'x') + c.separator + u"y"));
    try {
        c.convert(std::u16string(32767, u'x') + c.separator + u"y");
        // FAIL records the failure and returns from the test, so a conversion that raises nothing
        // cannot pass unnoticed.
        FAIL() << "no overflow";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), DISP_E_OVERFLOW);
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, SixteenBitPositions, ::testing::Values(
    OverflowCase{"stamp text to edit form", u';', [](const std::u16string& s) {
        CZmStampText text;
        text.Text(s);
        (void)text.EditText();
    }},
    OverflowCase{"edit form to stamp text", u'\n', [](const std::u16string& s) {
        CZmStampText text;
        std::u16string edit = s;
        // The edit form needs the CR LF pair. Putting the CR before the LF makes the pair start
        // exactly where the other cases have their separator.
        edit.insert(edit.find(u'\n'), 1, u'\r');
        text.EditText(edit);
    }},
    OverflowCase{"comma stream pick", u',', [](const std::u16string& s) {
        CZm_CommaStream stream;
        stream.Stream(s);
        (void)stream.PickItem();
    }}),
    CaseName());

} // namespace

namespace {

using zm::system::ScopedPort;
using zm::ui::CommonDialogPort;
using zm::ui::ScriptedCommonDialogs;

TEST(Color, PartsAreTheLowThreeBytes)
{
    CZm_Color color;
    EXPECT_EQ(color.Color(), 0);
    color.Color(0x332211);
    EXPECT_EQ(color.RedValue(), 0x11);
    EXPECT_EQ(color.GreenValue(), 0x22);
    EXPECT_EQ(color.BlueValue(), 0x33);
    // With the top bit set the value is negative as a signed number. Neither the top byte nor the
    // sign may leak into blue, which stays 0xFF.
    color.Color(static_cast<std::int32_t>(0x80FFFEFD));
    EXPECT_EQ(color.RedValue(), 0xFD);
    EXPECT_EQ(color.BlueValue(), 0xFF);
}

TEST(Color, TheDialogStartsWithTheColourAndAChoiceIsStored)
{
    auto dialogs = std::make_shared<ScriptedCommonDialogs>();
    // The scripted port has to be in place before the dialog is shown, and each answer is queued
    // before the call that takes it.
    ScopedPort<CommonDialogPort> scoped(dialogs);
    zm::ui::CommonDialog dialog;
    CZm_Color color;
    color.Color(0x0000FF);
    dialogs->QueueColor(0x00FF8080);
    EXPECT_TRUE(color.ShowColorDialog(dialog));
    EXPECT_EQ(color.Color(), 0x00FF8080);
    // An assertion that stops the test, because the next lines index the first request.
    ASSERT_EQ(dialogs->ColorRequests().size(), 1u);
    EXPECT_EQ(dialogs->ColorRequests()[0].color, 0x0000FFu);
    EXPECT_EQ(dialogs->ColorRequests()[0].flags, 1u);

    // An empty answer stands for a cancelled dialog: the call returns false and the colour chosen
    // before is kept.
    dialogs->QueueColor(std::nullopt);
    EXPECT_FALSE(color.ShowColorDialog(dialog));
    EXPECT_EQ(color.Color(), 0x00FF8080);
}

} // namespace
