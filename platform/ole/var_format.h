// VarFormat for dates and times: the automation date-format notation with the Japanese defaults.
// Tokens (letters in any case): y (day of the year) yy yyyy, m mm (the month; the minute right
// after an hour token), mmm mmmm (English month names: Jan, January), d dd, ddd dddd (English
// weekday names), ddddd (yyyy/mm/dd), dddddd (yyyy年m月d日), aaa aaaa (日, 日曜日), w ww q, g gg ggg (era
// initial, its first character, its name: H 平 平成), e ee (year of the era), h hh, n nn, s ss, ttttt
// (h:nn:ss), c, AM/PM am/pm A/P a/p (the pattern's own letters), AMPM (午前, 午後); "/" and ":" are
// fixed separators; "\x" and "quoted text" are literal; every other character stands for itself.
// Eras and names come from ICU (the Japanese calendar for eras), so a new era needs no change here.
#pragma once

#include "platform/com/hresult.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

// First day of the week (VBA's vbUseSystemDayOfWeek, vbSunday .. vbSaturday).
constexpr int VARFORMAT_FIRST_DAY_SYSTEMDEFAULT = 0;   // Sunday here, as in Japan
constexpr int VARFORMAT_FIRST_DAY_SUNDAY = 1;
constexpr int VARFORMAT_FIRST_DAY_MONDAY = 2;
constexpr int VARFORMAT_FIRST_DAY_SATURDAY = 7;
// First week of the year.
constexpr int VARFORMAT_FIRST_WEEK_SYSTEMDEFAULT = 0;   // the week of 1 January
constexpr int VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST = 1;
constexpr int VARFORMAT_FIRST_WEEK_LARGER_HALF = 2;
constexpr int VARFORMAT_FIRST_WEEK_HAS_SEVEN_DAYS = 3;

// Formats a date (DATE: days since 1899-12-30, the fraction the time of day) with a pattern.
// E_INVALIDARG for a date outside 100-01-01 .. 9999-12-31 or a bad first day / first week.
HRESULT VarFormatDate(DATE date, std::u16string_view format, int firstDayOfWeek, int firstWeekOfYear,
                      std::u16string& out);

// VarFormat over a Variant: dates, numbers and date texts are formatted as dates; Null and
// Empty give ""; anything else DISP_E_TYPEMISMATCH. out is set only on success.
HRESULT VarFormat(const Variant& in, std::u16string_view format, int firstDayOfWeek, int firstWeekOfYear,
                  std::uint32_t flags, std::u16string& out);
