/*
 * Checks the formatting of OLE dates by pattern: day tokens, Japanese eras, clock times, week
 * numbers and the limits of the date range. One parameterised test carries the tables; it formats
 * four fixed dates with a pattern and compares them with four expected texts in the same order.
 * Separate tests cover what those dates cannot reach, such as negative dates, rounding, older eras
 * and refused arguments. The last suite compares the formatter with the variant's own conversion
 * to text, so that both accept the same dates.
 */
#include "platform/ole/var_format.h"

#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

namespace {

// Gives a time of day as the fraction of a day a DATE stores after its day number: 09:05:03 is
// 32703 / 86400, about 0.3785.
constexpr double Seconds(int h, int m, int s) { return (h * 3600 + m * 60 + s) / 86400.0; }

// The era boundaries: the last day of Showa and the first of Heisei, the last day of Heisei
// and the first of Reiwa, each at a different time of day.
const std::array<DATE, 4> kDates = {
    32515 + Seconds(9, 5, 3),      // 1989-01-07 Sat 09:05:03
    32516 + Seconds(15, 30, 45),   // 1989-01-08 Sun 15:30:45
    43585,                         // 2019-04-30 Tue 00:00:00
    43586 + Seconds(23, 59, 59),   // 2019-05-01 Wed 23:59:59
};

// One row of a table. The entry at index i of expected belongs to the date at index i of kDates,
// so reordering or adding dates means changing the rows as well.
struct PatternCase {
    const char16_t* pattern;
    std::array<const char16_t*, 4> expected;
};

// Turns text into UTF-8 so that a failed comparison prints readable Japanese instead of code
// units.
std::string Utf8(std::u16string_view s) { return zm::text::ToUtf8(s); }

// Shared by two tables, one for the dialog's list and one for the notation. Their prefixes keep
// the test names apart, so a pattern such as yy/mm/dd may stand in both.
class BuiltInDatePatterns : public ::testing::TestWithParam<PatternCase> {};

// Week rules are passed explicitly because w and ww depend on them. For 2019-04-30 the pattern "w
// ww y q" gives "3 18 120 2": Tuesday is day 3 counted from Sunday; week 1 is 1 to 5 January and
// week 18 starts on Sunday 28 April; the day of the year is 31 + 28 + 31 + 30 = 120; April is in
// quarter 2. An AM/PM token anywhere in the pattern also changes h to the 12-hour clock, so
// midnight reads 12 instead of 0.
TEST_P(BuiltInDatePatterns, FormatEraBoundaryDates)
{
    for (std::size_t i = 0; i < kDates.size(); ++i) {
        std::u16string out;
        ASSERT_EQ(VarFormatDate(kDates[i], GetParam().pattern, VARFORMAT_FIRST_DAY_SUNDAY,
                                VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST, out),
                  S_OK);
        EXPECT_EQ(Utf8(out), Utf8(GetParam().expected[i])) << "date " << i << ", pattern " << Utf8(GetParam().pattern);
    }
}

// The 28 built-in items of the stamp dialog's date list, in its order.
INSTANTIATE_TEST_SUITE_P(
    DateList, BuiltInDatePatterns,
    ::testing::Values(
        PatternCase{u"ge.m.d", {u"S64.1.7", u"H1.1.8", u"H31.4.30", u"R1.5.1"}},
        PatternCase{u"ggge年m月d日", {u"昭和64年1月7日", u"平成1年1月8日", u"平成31年4月30日", u"令和1年5月1日"}},
        PatternCase{u"yyyy年m月d日", {u"1989年1月7日", u"1989年1月8日", u"2019年4月30日", u"2019年5月1日"}},
        PatternCase{u"yyyy年m月", {u"1989年1月", u"1989年1月", u"2019年4月", u"2019年5月"}},
        PatternCase{u"m月d日", {u"1月7日", u"1月8日", u"4月30日", u"5月1日"}},
        PatternCase{u"ddddd(aaa)", {u"1989/01/07(土)", u"1989/01/08(日)", u"2019/04/30(火)", u"2019/05/01(水)"}},
        PatternCase{u"dddddd", {u"1989年1月7日", u"1989年1月8日", u"2019年4月30日", u"2019年5月1日"}},
        PatternCase{u"ggge年m月d日(aaaa)",
                    {u"昭和64年1月7日(土曜日)", u"平成1年1月8日(日曜日)", u"平成31年4月30日(火曜日)",
                     u"令和1年5月1日(水曜日)"}},
        PatternCase{u"d-mmm", {u"7-Jan", u"8-Jan", u"30-Apr", u"1-May"}},
        PatternCase{u"d-mmm-yy", {u"7-Jan-89", u"8-Jan-89", u"30-Apr-19", u"1-May-19"}},
        PatternCase{u"dd-mmm-yy", {u"07-Jan-89", u"08-Jan-89", u"30-Apr-19", u"01-May-19"}},
        PatternCase{u"mmm-yy", {u"Jan-89", u"Jan-89", u"Apr-19", u"May-19"}},
        PatternCase{u"mmmm-yy", {u"January-89", u"January-89", u"April-19", u"May-19"}},
        PatternCase{u"m/d", {u"1/7", u"1/8", u"4/30", u"5/1"}},
        PatternCase{u"m/d/yy", {u"1/7/89", u"1/8/89", u"4/30/19", u"5/1/19"}},
        PatternCase{u"mm/dd/yy", {u"01/07/89", u"01/08/89", u"04/30/19", u"05/01/19"}},
        PatternCase{u"yy/mm/dd", {u"89/01/07", u"89/01/08", u"19/04/30", u"19/05/01"}},
        PatternCase{u"yy/m/d", {u"89/1/7", u"89/1/8", u"19/4/30", u"19/5/1"}},
        PatternCase{u"yyyy/mm/dd", {u"1989/01/07", u"1989/01/08", u"2019/04/30", u"2019/05/01"}},
        PatternCase{u"yyyy/m/d", {u"1989/1/7", u"1989/1/8", u"2019/4/30", u"2019/5/1"}},
        PatternCase{u"yyyy/m/d h:n AM/PM",
                    {u"1989/1/7 9:5 AM", u"1989/1/8 3:30 PM", u"2019/4/30 12:0 AM", u"2019/5/1 11:59 PM"}},
        PatternCase{u"yyyy/m/d h:n", {u"1989/1/7 9:5", u"1989/1/8 15:30", u"2019/4/30 0:0", u"2019/5/1 23:59"}},
        PatternCase{u"h:n", {u"9:5", u"15:30", u"0:0", u"23:59"}},
        PatternCase{u"h:n AM/PM", {u"9:5 AM", u"3:30 PM", u"12:0 AM", u"11:59 PM"}},
        PatternCase{u"h:n:s", {u"9:5:3", u"15:30:45", u"0:0:0", u"23:59:59"}},
        PatternCase{u"h:n:s AM/PM", {u"9:5:3 AM", u"3:30:45 PM", u"12:0:0 AM", u"11:59:59 PM"}},
        PatternCase{u"h時n分", {u"9時5分", u"15時30分", u"0時0分", u"23時59分"}},
        PatternCase{u"h時n分s秒", {u"9時5分3秒", u"15時30分45秒", u"0時0分0秒", u"23時59分59秒"}}));

// The system's own fixed patterns and the notation's other rules.
INSTANTIATE_TEST_SUITE_P(
    Notation, BuiltInDatePatterns,
    ::testing::Values(
        PatternCase{u"yy/mm/dd", {u"89/01/07", u"89/01/08", u"19/04/30", u"19/05/01"}},
        PatternCase{u"hh:nn:ss", {u"09:05:03", u"15:30:45", u"00:00:00", u"23:59:59"}},
        PatternCase{u"yyyy.mm.dd hh:nn:ss",
                    {u"1989.01.07 09:05:03", u"1989.01.08 15:30:45", u"2019.04.30 00:00:00", u"2019.05.01 23:59:59"}},
        // m and mm right after an hour token are minutes; elsewhere months.
        PatternCase{u"hh:mm m", {u"09:05 1", u"15:30 1", u"00:00 4", u"23:59 5"}},
        PatternCase{u"gg ee", {u"昭 64", u"平 01", u"平 31", u"令 01"}},
        PatternCase{u"YYYY/M/D", {u"1989/1/7", u"1989/1/8", u"2019/4/30", u"2019/5/1"}},
        PatternCase{u"am/pm a/p AMPM", {u"am a 午前", u"pm p 午後", u"am a 午前", u"pm p 午後"}},
        PatternCase{u"\"yyyy\" \\d d", {u"yyyy d 7", u"yyyy d 8", u"yyyy d 30", u"yyyy d 1"}},
        PatternCase{u"ddd dddd", {u"Sat Saturday", u"Sun Sunday", u"Tue Tuesday", u"Wed Wednesday"}},
        PatternCase{u"w ww y q", {u"7 1 7 1", u"1 2 8 1", u"3 18 120 2", u"4 18 121 2"}},
        PatternCase{u"c", {u"1989/01/07 9:05:03", u"1989/01/08 15:30:45", u"2019/04/30", u"2019/05/01 23:59:59"}},
        PatternCase{u"ttttt", {u"9:05:03", u"15:30:45", u"0:00:00", u"23:59:59"}}));

TEST(VarFormatDate, TimeOnlyAndNegativeDates)
{
    std::u16string out;
    // Day number 0 counts as no date for the pattern c, so the time stands alone.
    ASSERT_EQ(VarFormatDate(0.5, u"c", 0, 0, out), S_OK);
    EXPECT_EQ(out, u"12:00:00");
    // The fraction of a negative date counts forward from midnight of its day.
    ASSERT_EQ(VarFormatDate(-1.25, u"yyyy/mm/dd hh:nn", 0, 0, out), S_OK);
    // Day -1 is 1899-12-29 and 0.25 of a day is six hours. Treating the value as a plain number
    // line would give 18:00 on 28 December instead.
    EXPECT_EQ(out, u"1899/12/29 06:00");
    // A time that rounds up to midnight moves to the next day.
    ASSERT_EQ(VarFormatDate(43585.999999999, u"yyyy/m/d h:n:s", 0, 0, out), S_OK);
    // The value is less than a tenth of a millisecond short of midnight. The carry has to reach
    // the date too; otherwise this would read 30 April at 0:0:0, a day early.
    EXPECT_EQ(out, u"2019/5/1 0:0:0");
    // An empty pattern behaves like c: at midnight the date is written without a time.
    ASSERT_EQ(VarFormatDate(43586, u"", 0, 0, out), S_OK);
    EXPECT_EQ(out, u"2019/05/01");
}

TEST(VarFormatDate, MeijiAndTaishoComeFromTheCalendar)
{
    std::u16string out;
    // Day 0 lies in 1899, and Meiji 1 was 1868, so the era year is 1899 - 1867 = 32.
    ASSERT_EQ(VarFormatDate(0, u"ggge年", 0, 0, out), S_OK);   // 1899-12-30
    EXPECT_EQ(out, u"明治32年");
    // Taisho 1 was 1912, so 1925 is year 1925 - 1911 = 14.
    ASSERT_EQ(VarFormatDate(9343, u"ggge年m月d日", 0, 0, out), S_OK);   // 1925-07-30
    EXPECT_EQ(out, u"大正14年7月30日");
}

TEST(VarFormatDate, WeekRulesFollowTheFirstDay)
{
    std::u16string out;
    // 2019-01-01 was a Tuesday: week 1 counting from Sunday or from Monday; with the larger-half
    // rule and Monday first it is still week 1, with full weeks it belongs to the last of 2018.
    ASSERT_EQ(VarFormatDate(43466, u"w ww", VARFORMAT_FIRST_DAY_MONDAY, VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST, out), S_OK);
    // Tuesday is day 2 when the week starts on Monday; with Sunday first it would be 3.
    EXPECT_EQ(out, u"2 1");
    ASSERT_EQ(VarFormatDate(43466, u"ww", VARFORMAT_FIRST_DAY_MONDAY, VARFORMAT_FIRST_WEEK_HAS_SEVEN_DAYS, out), S_OK);
    // The first full week of 2019 starts on Monday 7 January, so this day is counted in 2018. That
    // year began on a Monday, so its day 365, 31 December, opens week 53, and 1 January falls in
    // it.
    EXPECT_EQ(out, u"53");
    ASSERT_EQ(VarFormatDate(43466, u"ww", VARFORMAT_FIRST_DAY_MONDAY, VARFORMAT_FIRST_WEEK_LARGER_HALF, out), S_OK);
    // The week from 31 December to 6 January has six of its seven days in 2019, which is the
    // larger half.
    EXPECT_EQ(out, u"1");
}

// The range runs from day -657434 to the end of day 2958465, and the first refused day on either
// side is tried. NaN needs a test of its own because comparisons with it are false, so a check
// written as "below the minimum or above the maximum" would let it through.
TEST(VarFormatDate, RefusesDatesOutsideTheRangeAndBadRules)
{
    std::u16string out = u"unchanged";
    EXPECT_EQ(VarFormatDate(2958466.0, u"yyyy", 0, 0, out), E_INVALIDARG);
    EXPECT_EQ(VarFormatDate(-657435.0, u"yyyy", 0, 0, out), E_INVALIDARG);
    EXPECT_EQ(VarFormatDate(std::numeric_limits<double>::quiet_NaN(), u"yyyy", 0, 0, out), E_INVALIDARG);
    // The first day may be 0 to 7 and the first-week rule 0 to 3. Values beyond are refused even
    // though yyyy uses no week.
    EXPECT_EQ(VarFormatDate(0, u"yyyy", 8, 0, out), E_INVALIDARG);
    EXPECT_EQ(VarFormatDate(0, u"yyyy", 0, 4, out), E_INVALIDARG);
    EXPECT_EQ(out, u"unchanged");
    // About 1.7 seconds before the end of the last day: near enough to test the edge, yet too far
    // to round into the refused day.
    ASSERT_EQ(VarFormatDate(2958465.99998, u"yyyy/mm/dd", 0, 0, out), S_OK);
    EXPECT_EQ(out, u"9999/12/31");
    ASSERT_EQ(VarFormatDate(-657434.0, u"yyyy/mm/dd", 0, 0, out), S_OK);
    EXPECT_EQ(out, u"0100/01/01");
}

TEST(VarFormat, TakesDatesNumbersAndNull)
{
    std::u16string out;
    ASSERT_EQ(VarFormat(Variant::Date(43586), u"ggge年", 0, 0, 0, out), S_OK);
    EXPECT_EQ(out, u"令和1年");
    // A plain double is read as a day number when the pattern is one for dates.
    ASSERT_EQ(VarFormat(Variant(43585.0), u"ggge年", 0, 0, 0, out), S_OK);
    EXPECT_EQ(out, u"平成31年");
    // Null is a success with empty text, replacing what out held; the text that is no date below
    // is a failure and leaves out alone.
    ASSERT_EQ(VarFormat(Variant::Null(), u"yyyy", 0, 0, 0, out), S_OK);
    EXPECT_EQ(out, u"");
    out = u"kept";
    EXPECT_EQ(VarFormat(Variant(u"not a date"), u"yyyy", 0, 0, 0, out), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(out, u"kept");
}

} // namespace

// Dates take one range everywhere: what a variant holds as a date, formatting formats, and
// what lies outside is refused by both.
class DateRange : public ::testing::TestWithParam<double> {};

// Compares success with success and states no expected outcome for a value, so it holds the two
// paths together without fixing where the limit lies. The formatted text is printed on failure to
// show what was accepted.
TEST_P(DateRange, VariantAndFormattingAgree)
{
    std::u16string formatted;
    bool formats = VarFormatDate(GetParam(), u"yyyy/mm/dd hh:nn:ss", 0, 0, formatted) == S_OK;
    Variant text;
    bool converts = Variant::Date(GetParam()).ChangeType(VT_BSTR, text) == S_OK;
    EXPECT_EQ(formats, converts) << zm::text::ToUtf8(formatted);
}

INSTANTIATE_TEST_SUITE_P(Limits, DateRange, ::testing::Values(
    -657434.0, -657434.00001, 2958465.5, 2958465.99999, 2958465.999992, 2958465.999995, 2958466.0));
