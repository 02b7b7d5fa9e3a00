// The date names from ICU's locale data.
#include "platform/ole/date_names.h"

#include "platform/com/civil_date.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <mutex>

namespace zm::ole {

namespace {

// The length is passed along because the buffer of an ICU string need not end in a null.
std::u16string FromIcu(const icu::UnicodeString& s)
{
    return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
}

// Name reads symbol tables that are kept between calls, while EraOf builds its own formatter and
// calendar each time and shares nothing.
class IcuDateNames final : public DateNames {
public:
    std::u16string Name(Locale locale, Kind kind, int index) override
    {
        const icu::DateFormatSymbols* symbols = Symbols(locale);
        if (!symbols)
            return {};
        int count = 0;
        const icu::UnicodeString* list = nullptr;
        switch (kind) {
        case Kind::Weekdays: list = symbols->getWeekdays(count); break;
        case Kind::ShortWeekdays: list = symbols->getShortWeekdays(count); break;
        case Kind::Months: list = symbols->getMonths(count); break;
        case Kind::ShortMonths: list = symbols->getShortMonths(count); break;
        case Kind::AmPm: list = symbols->getAmPmStrings(count); break;
        }
        // The index follows ICU's own numbering: weekday tables start with Sunday at 1 and hold an
        // empty entry at 0, while month tables start with January at 0. An index outside the table
        // gives an empty string.
        return list && index >= 0 && index < count ? FromIcu(list[index]) : std::u16string();
    }

    Era EraOf(std::int64_t day, int year) override
    {
        Era era;
        era.year = year;   // before the first era ICU knows: the Gregorian year, no name
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale locale("ja_JP@calendar=japanese");
        // The formatter is here to supply a Japanese calendar and the matching era names; nothing
        // is formatted with its pattern.
        icu::SimpleDateFormat format(icu::UnicodeString(u"G"), locale, status);
        if (U_FAILURE(status))
            return era;
        // The formatter keeps its calendar and lends it as const, so the zone and time are set on
        // a clone.
        std::unique_ptr<icu::Calendar> calendar(format.getCalendar()->clone());
        calendar->setTimeZone(*icu::TimeZone::getGMT());
        // Noon of the day, so that no time zone or leap second moves the day.
        double ms = (static_cast<double>(day + zm::civil::kOleDateEpoch) * 86400.0 + 43200.0) * 1000.0;
        // ICU counts milliseconds from 1970-01-01, so a sum of 0 days above gives 43200000, noon
        // of that date.
        calendar->setTime(ms, status);
        int index = calendar->get(UCAL_ERA, status);
        int eraYear = calendar->get(UCAL_YEAR, status);
        // ICU calls do nothing once status holds a failure, so one test covers setTime and both
        // reads.
        if (U_FAILURE(status) || eraYear < 1)
            return era;
        const icu::DateFormatSymbols* symbols = format.getDateFormatSymbols();
        int count = 0;
        const icu::UnicodeString* names = symbols->getEraNames(count);
        if (index < 0 || index >= count)
            return era;
        era.name = FromIcu(names[index]);
        const icu::UnicodeString* narrow = symbols->getNarrowEras(count);
        // The call above overwrote count with the length of the narrow table, so index is tested
        // again; the full name stands in for a missing narrow one.
        era.narrow = index < count ? FromIcu(narrow[index]) : era.name;
        // Set last, so that a year counted within an era never leaves without the era's name:
        // 1990-01-01 gives 2, not 1990.
        era.year = eraYear;
        return era;
    }

private:
    // Read once for the process; the locale data do not change while it runs.
    const icu::DateFormatSymbols* Symbols(Locale locale)
    {
        const bool japanese = locale == Locale::Japanese;
        // Each locale has its own flag, and threads that arrive during the first load wait for it.
        // If the load fails the pointer stays null, and Name answers with empty strings.
        std::call_once(japanese ? m_japaneseOnce : m_englishOnce, [&] {
            UErrorCode status = U_ZERO_ERROR;
            auto symbols = std::make_unique<icu::DateFormatSymbols>(icu::Locale(japanese ? "ja_JP" : "en_US"), status);
            if (U_SUCCESS(status))
                (japanese ? m_japanese : m_english) = std::move(symbols);
        });
        return (japanese ? m_japanese : m_english).get();
    }

    std::once_flag m_japaneseOnce, m_englishOnce;
    std::unique_ptr<icu::DateFormatSymbols> m_japanese, m_english;
};

} // namespace

} // namespace zm::ole

zm::ole::DateNames* ZmDateNames()
{
    // Never destroyed: a format may still run while the process ends.
    static zm::ole::DateNames* names = new zm::ole::IcuDateNames;
    return names;
}
