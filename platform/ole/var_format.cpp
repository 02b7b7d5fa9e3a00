/*
 * Turns an OLE date into text by a format pattern. VarFormat converts a variant to a date for
 * VarFormatDate, which checks the week rules, splits the date once with SplitDate and passes the
 * fields to Format, or to AppendGeneralDate when the pattern is empty. Format walks the pattern
 * from left to right, one token at a time, and copies what it does not recognise. Two facts reach
 * across tokens: an AM/PM marker anywhere puts h on the 12-hour clock, and an hour just written
 * makes a following m mean minutes.
 */
#include "platform/ole/var_format.h"

#include "platform/com/civil_date.h"
#include "platform/ole/date_names.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {


struct DateParts {
    std::int64_t day = 0;   // days since 1899-12-30
    int year = 0;
    int month = 0;          // 1..12
    int dayOfMonth = 0;     // 1..31
    int weekday = 0;        // 0 Sunday .. 6 Saturday
    int dayOfYear = 0;      // 1..366
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool hasDate = false;   // the day part is not 0
    bool hasTime = false;   // the time part is not 0
};



// Gives nullopt for NaN, infinities and dates outside the OLE range, which VarFormatDate reports
// as E_INVALIDARG.
std::optional<DateParts> SplitDate(DATE date)
{
    if (!std::isfinite(date) || date < zm::civil::kOleDateMin || date > zm::civil::kOleDateMax)
        return std::nullopt;
    // The day is the integer part; the time is the fraction's magnitude (so -1.25 is
    // 1899-12-29 06:00), rounded to the second.
    double whole = std::trunc(date);
    std::int64_t day = static_cast<std::int64_t>(whole);
    std::int64_t seconds = std::llround(std::fabs(date - whole) * 86400.0);
    DateParts p;
    p.hasDate = day != 0;
    p.hasTime = seconds != 0;
    // Rounding can reach a full day: a fraction of 0.999999 is 86399.91 seconds, rounded to 86400.
    // It is carried into the day so that the hour stays within 0..23.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    p.day = day;
    std::int64_t unixDay = day + zm::civil::kOleDateEpoch;
    const zm::civil::Date civilDate = zm::civil::CivilFromDays(unixDay);
    // The carry comes after the range test at the top, so the year is tested again here.
    if (civilDate.year > 9999)
        return std::nullopt;
    p.year = static_cast<int>(civilDate.year);
    p.month = static_cast<int>(civilDate.month);
    p.dayOfMonth = static_cast<int>(civilDate.day);
    // The remainder is negative for days before 1970, hence the + 7: day -1 gives (-1 + 7 + 4) % 7
    // = 3, a Wednesday.
    p.weekday = static_cast<int>(((unixDay % 7) + 7 + 4) % 7);   // 1970-01-01 was a Thursday
    p.dayOfYear = static_cast<int>(unixDay - zm::civil::DaysFromCivil(p.year, 1, 1)) + 1;
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

// Names that come from the locale data, read only when a pattern asks for them.
class Names {
public:
    // Keeps a reference, so the DateParts must outlive this object; in Format both last for the
    // whole call.
    explicit Names(const DateParts& p) : m_parts(p) {}

    using Era = zm::ole::DateNames::Era;

    // Looked up at the first g or e token and kept for later ones. The returned reference points
    // into this object.
    const Era& EraOf()
    {
        if (!m_era)
            m_era = zm::ole::DateNames::Get().EraOf(m_parts.day, m_parts.year);
        return *m_era;
    }

    // Weekday and month names: Japanese for aaa/aaaa, English for ddd/dddd/mmm/mmmm, as the
    // Japanese defaults of the notation have them.
    std::u16string JapaneseWeekday(bool full) { return Name(kJapanese, full ? Kind::Weekdays : Kind::ShortWeekdays, m_parts.weekday + 1); }
    // Weekday names are asked for by 1 to 7, Sunday being 1, while m_parts.weekday starts at 0.
    std::u16string EnglishWeekday(bool full) { return Name(kEnglish, full ? Kind::Weekdays : Kind::ShortWeekdays, m_parts.weekday + 1); }
    // Month names are indexed from 0, unlike weekdays: March, month 3, asks for index 2.
    std::u16string EnglishMonth(bool full) { return Name(kEnglish, full ? Kind::Months : Kind::ShortMonths, m_parts.month - 1); }
    std::u16string JapaneseAmPm() { return Name(kJapanese, Kind::AmPm, m_parts.hour < 12 ? 0 : 1); }

private:
    using Kind = zm::ole::DateNames::Kind;
    static constexpr auto kJapanese = zm::ole::DateNames::Locale::Japanese;
    static constexpr auto kEnglish = zm::ole::DateNames::Locale::English;

    static std::u16string Name(zm::ole::DateNames::Locale locale, Kind kind, int index)
    {
        return zm::ole::DateNames::Get().Name(locale, kind, index);
    }

    const DateParts& m_parts;
    std::optional<Era> m_era;
};

// Format letters are ASCII; the name-folding rule would read U+017F (long s) as the seconds letter.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Only s is folded to lower case, so word must be given in lower case. i must not exceed s.size(),
// or the subtraction would wrap.
bool MatchesAt(std::u16string_view s, std::size_t i, std::u16string_view word)
{
    if (s.size() - i < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (Lower(s[i + k]) != word[k])
            return false;
    return true;
}

// lower must already be folded. Format passes the folded character at i itself, so its runs are at
// least 1 long.
std::size_t RunLength(std::u16string_view s, std::size_t i, char16_t lower)
{
    std::size_t n = 0;
    while (i + n < s.size() && Lower(s[i + n]) == lower)
        ++n;
    return n;
}

// Pads with zeros on the left and never cuts: 5 with two digits gives 05, 123 stays 123. A minus
// sign is not counted in the width. minDigits must not be negative, as it is cast to an unsigned
// size.
void AppendNumber(std::u16string& out, long long v, int minDigits)
{
    std::u16string digits;
    bool negative = v < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose positive
    // counterpart does not fit the signed type.
    unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // A do loop, so that 0 still yields one digit.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + u % 10));
        u /= 10;
    } while (u);
    while (digits.size() < static_cast<std::size_t>(minDigits))
        digits.insert(digits.begin(), u'0');
    if (negative)
        out += u'-';
    out += digits;
}

// Scans ahead because a marker usually follows the hour it affects, as in "h:mm AM/PM". Quoted
// text and escaped characters are skipped just as Format skips them; the two must agree, or a
// literal could switch the clock.
bool HasAmPm(std::u16string_view f)
{
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == u'"') {
            std::size_t close = f.find(u'"', i + 1);
            // Format takes everything after an unclosed quote as literal text, so no marker can
            // follow.
            if (close == std::u16string_view::npos)
                return false;
            i = close;
        } else if (f[i] == u'\\') {
            ++i;
        } else if (MatchesAt(f, i, u"am/pm") || MatchesAt(f, i, u"a/p") || MatchesAt(f, i, u"ampm")) {
            return true;
        }
    }
    return false;
}

// Week of the year by the first-day and first-week rules.
int WeekOfYear(const DateParts& p, int firstDay, int firstWeek)
{
    auto weekStartOffset = [&](std::int64_t unixDay) {
        int weekday = static_cast<int>(((unixDay % 7) + 7 + 4) % 7);
        // firstDay counts from 1 for Sunday. With 2, a Monday start, a Sunday gives (0 - 1 + 7) %
        // 7 = 6, the last day of its week.
        return (weekday - (firstDay - 1) + 7) % 7;   // days since the week's first day
    };
    // Day on which week 1 of the year starts. It begins with the week holding January 1 and moves
    // on by one week if too few of that week's days lie in the year. For 2021, whose January 1 is
    // a Friday, Sunday weeks start on 2020-12-27 with 2 days inside, so the larger-half rule moves
    // the start to January 3.
    auto firstWeekStart = [&](int year) {
        std::int64_t jan1 = zm::civil::DaysFromCivil(year, 1, 1);
        std::int64_t start = jan1 - weekStartOffset(jan1);
        int daysInYear = 7 - static_cast<int>(jan1 - start);   // days of that week inside the year
        if (firstWeek == VARFORMAT_FIRST_WEEK_LARGER_HALF && daysInYear < 4)
            start += 7;
        if (firstWeek == VARFORMAT_FIRST_WEEK_HAS_SEVEN_DAYS && daysInYear < 7)
            start += 7;
        return start;
    };
    std::int64_t today = p.day + zm::civil::kOleDateEpoch;
    std::int64_t start = firstWeekStart(p.year);
    // Days before week 1 belong to the last week of the year before. In the larger-half case
    // above, 2021-01-01 is counted from 2019-12-29: 369 / 7 + 1 = 53.
    if (today < start)
        start = firstWeekStart(p.year - 1);
    return static_cast<int>((today - start) / 7) + 1;
}

void AppendShortDate(std::u16string& out, const DateParts& p)
{
    AppendNumber(out, p.year, 4);
    out += u'/';
    AppendNumber(out, p.month, 2);
    out += u'/';
    AppendNumber(out, p.dayOfMonth, 2);
}

void AppendLongDate(std::u16string& out, const DateParts& p)
{
    AppendNumber(out, p.year, 4);
    out += u'年';
    AppendNumber(out, p.month, 1);
    out += u'月';
    AppendNumber(out, p.dayOfMonth, 1);
    out += u'日';
}

void AppendLongTime(std::u16string& out, const DateParts& p)
{
    AppendNumber(out, p.hour, 1);
    out += u':';
    AppendNumber(out, p.minute, 2);
    out += u':';
    AppendNumber(out, p.second, 2);
}

// Leaves out a part that is zero, but not both: 1.5 gives 1899/12/31 12:00:00, 0.5 gives 12:00:00,
// and 0 gives 1899/12/30.
void AppendGeneralDate(std::u16string& out, const DateParts& p)
{
    if (p.hasDate || !p.hasTime)
        AppendShortDate(out, p);
    if (p.hasTime) {
        if (p.hasDate)
            out += u' ';
        AppendLongTime(out, p);
    }
}

// Each branch must move i forward and either continue or fall out of the switch to the literal
// copy at the bottom. Quotes, escapes and the multi-letter markers are tested before the switch,
// since their characters would otherwise be read as single-letter tokens.
std::u16string Format(const DateParts& p, std::u16string_view f, int firstDay, int firstWeek)
{
    Names names(p);
    std::u16string out;
    const bool twelveHour = HasAmPm(f);
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    const int hour = twelveHour ? hour12 : p.hour;
    bool afterHour = false;   // an m or mm right after an hour token is the minute

    std::size_t i = 0;
    while (i < f.size()) {
        char16_t c = f[i];
        char16_t lc = Lower(c);
        if (c == u'"') {
            std::size_t close = f.find(u'"', i + 1);
            // An unclosed quote runs to the end of the pattern. Quoted text does not clear
            // afterHour, so minutes are still recognised after a quoted separator.
            std::size_t end = close == std::u16string_view::npos ? f.size() : close;
            out.append(f.substr(i + 1, end - i - 1));
            i = close == std::u16string_view::npos ? f.size() : close + 1;
            continue;
        }
        if (c == u'\\') {
            // A backslash at the very end has nothing to escape and writes nothing; i then passes
            // the end, which stops the loop.
            if (i + 1 < f.size())
                out += f[i + 1];
            i += 2;
            continue;
        }
        if (MatchesAt(f, i, u"am/pm")) {
            // Copies the half of the marker from the pattern itself, so its letter case is kept:
            // at 15:00 "AM/PM" gives PM and "am/pm" gives pm.
            out.append(f.substr(p.hour < 12 ? i : i + 3, 2));
            i += 5;
            continue;
        }
        if (MatchesAt(f, i, u"a/p")) {
            out += f[p.hour < 12 ? i : i + 2];
            i += 3;
            continue;
        }
        if (MatchesAt(f, i, u"ampm")) {
            out += names.JapaneseAmPm();
            i += 4;
            continue;
        }
        if (MatchesAt(f, i, u"ttttt")) {
            // Written on the 24-hour clock, as AppendLongTime reads p.hour and not the adjusted
            // hour.
            AppendLongTime(out, p);
            afterHour = false;
            i += 5;
            continue;
        }
        std::size_t run = RunLength(f, i, lc);
        switch (lc) {
        case u'c':
            AppendGeneralDate(out, p);
            afterHour = false;
            i += 1;
            continue;
        case u'y':
            // A run longer than a token is consumed in parts. For 2024-02-01, yyy writes 24 for
            // the first two letters, then 32, the day of the year, for the third.
            if (run >= 4) {
                AppendNumber(out, p.year, 4);
                i += 4;
            } else if (run >= 2) {
                AppendNumber(out, p.year % 100, 2);
                i += 2;
            } else {
                AppendNumber(out, p.dayOfYear, 1);
                i += 1;
            }
            afterHour = false;
            continue;
        case u'm':
            // Separators leave afterHour set, and the first m token clears it: at 9:05 in March,
            // "h:mm m" gives 9:05 3. Three or more letters are a month name even after an hour.
            if (afterHour && run <= 2) {
                AppendNumber(out, p.minute, static_cast<int>(run));
                i += run;
            } else if (run >= 4) {
                out += names.EnglishMonth(true);
                i += 4;
            } else if (run == 3) {
                out += names.EnglishMonth(false);
                i += 3;
            } else {
                AppendNumber(out, p.month, static_cast<int>(run));
                i += run;
            }
            afterHour = false;
            continue;
        case u'd': {
            // Five letters are the short date and six the long one; further letters start a new
            // token.
            std::size_t n = run > 6 ? 6 : run;
            switch (n) {
            case 1: case 2: AppendNumber(out, p.dayOfMonth, static_cast<int>(n)); break;
            case 3: out += names.EnglishWeekday(false); break;
            case 4: out += names.EnglishWeekday(true); break;
            case 5: AppendShortDate(out, p); break;
            default: AppendLongDate(out, p); break;
            }
            i += n;
            afterHour = false;
            continue;
        }
        case u'a':
            if (run >= 3) {
                std::size_t n = run >= 4 ? 4 : 3;
                out += names.JapaneseWeekday(n == 4);
                i += n;
                afterHour = false;
                continue;
            }
            // One or two letters a are no token, so the first is copied as text and the next is
            // looked at afresh.
            break;
        case u'w':
            if (run >= 2) {
                AppendNumber(out, WeekOfYear(p, firstDay, firstWeek), 1);
                i += 2;
            } else {
                // Position of the day within its week, from 1 to 7: with firstDay 1 a Sunday gives
                // 1, with firstDay 2 it gives 7.
                AppendNumber(out, (p.weekday - (firstDay - 1) + 7) % 7 + 1, 1);
                i += 1;
            }
            afterHour = false;
            continue;
        case u'q':
            // May gives (5 - 1) / 3 + 1 = 2.
            AppendNumber(out, (p.month - 1) / 3 + 1, 1);
            i += 1;
            afterHour = false;
            continue;
        case u'g': {
            const Names::Era& era = names.EraOf();
            std::size_t n = run >= 3 ? 3 : run;
            if (n == 3) {
                out += era.name;
            } else if (n == 2) {
                if (!era.name.empty()) {
                    // A first character outside the basic plane takes two code units; cutting
                    // after one would leave half a surrogate pair.
                    std::size_t len = era.name.size() > 1 && era.name[0] >= 0xD800 && era.name[0] < 0xDC00 ? 2 : 1;
                    out += era.name.substr(0, len);
                }
            } else {
                out += era.narrow;
            }
            i += n;
            afterHour = false;
            continue;
        }
        case u'e': {
            std::size_t n = run >= 2 ? 2 : 1;
            AppendNumber(out, names.EraOf().year, static_cast<int>(n));
            i += n;
            afterHour = false;
            continue;
        }
        case u'h': {
            std::size_t n = run >= 2 ? 2 : 1;
            AppendNumber(out, hour, static_cast<int>(n));
            i += n;
            afterHour = true;
            continue;
        }
        case u'n': {
            std::size_t n = run >= 2 ? 2 : 1;
            AppendNumber(out, p.minute, static_cast<int>(n));
            i += n;
            afterHour = false;
            continue;
        }
        case u's': {
            std::size_t n = run >= 2 ? 2 : 1;
            AppendNumber(out, p.second, static_cast<int>(n));
            i += n;
            afterHour = false;
            continue;
        }
        default:
            break;
        }
        // "/" and ":" are the Japanese date and time separators, which are themselves; every
        // other character stands for itself.
        out += c;
        ++i;
    }
    return out;
}

// Bounding firstDay at 7 keeps weekday - (firstDay - 1) at -6 or above, so the + 7 in the week
// arithmetic is enough to avoid a negative remainder.
bool ValidRules(int firstDay, int firstWeek)
{
    return firstDay >= 0 && firstDay <= 7 && firstWeek >= 0 && firstWeek <= 3;
}

} // namespace

// out is assigned only on success, so a refused date or rule leaves the caller's text as it was.
HRESULT VarFormatDate(DATE date, std::u16string_view format, int firstDayOfWeek, int firstWeekOfYear,
                      std::u16string& out)
{
    if (!ValidRules(firstDayOfWeek, firstWeekOfYear))
        return E_INVALIDARG;
    std::optional<DateParts> parts = SplitDate(date);
    if (!parts)
        return E_INVALIDARG;
    // The system default codes are replaced by concrete rules here, because the week arithmetic
    // below does not know them.
    int firstDay = firstDayOfWeek == VARFORMAT_FIRST_DAY_SYSTEMDEFAULT ? VARFORMAT_FIRST_DAY_SUNDAY : firstDayOfWeek;
    int firstWeek = firstWeekOfYear == VARFORMAT_FIRST_WEEK_SYSTEMDEFAULT ? VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST
                                                                         : firstWeekOfYear;
    if (format.empty()) {
        std::u16string general;
        AppendGeneralDate(general, *parts);
        out = std::move(general);
        return S_OK;
    }
    out = Format(*parts, format, firstDay, firstWeek);
    return S_OK;
}

HRESULT VarFormat(const Variant& in, std::u16string_view format, int firstDayOfWeek, int firstWeekOfYear,
                  std::uint32_t /*flags*/, std::u16string& out)
{
    // Null and empty values give empty text before anything else is looked at, so the week rules
    // are not checked for them.
    if (in.vt() == VT_NULL || in.vt() == VT_EMPTY) {
        out.clear();
        return S_OK;
    }
    Variant date;
    HRESULT hr = in.ChangeType(VT_DATE, date);
    // Whatever the reason the conversion failed, the caller sees a type mismatch.
    if (FAILED(hr))
        return DISP_E_TYPEMISMATCH;
    return VarFormatDate(date.date(), format, firstDayOfWeek, firstWeekOfYear, out);
}
