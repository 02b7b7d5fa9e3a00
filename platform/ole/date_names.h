// The names a date format takes from the locale data: weekdays, months, the AM/PM marks and
// the Japanese era. ICU's formatting library has them; it is a module of its own,
// libzmdatenames.so beside the platform's library, loaded when a format first asks for a
// name, so that formats of digits alone (a stamp's date) never load it. A program linked
// with the platform's parts has it linked in.
#pragma once

#include <cstdint>
#include <string>

namespace zm::ole {

class DateNames {
public:
    enum class Locale { Japanese, English };
    // Indexed as the locale data are: weekdays 1 (Sunday) to 7, months 0 to 11, AM 0 and PM 1.
    enum class Kind { Weekdays, ShortWeekdays, Months, ShortMonths, AmPm };
    struct Era {
        std::u16string name;     // 平成
        std::u16string narrow;   // H
        int year = 0;            // within the era
    };

    // Loaded on the first call. When the module cannot be loaded, says why on stderr once and
    // answers no names (and the Gregorian year for an era).
    static DateNames& Get();

    // Empty when the locale has no such name.
    virtual std::u16string Name(Locale locale, Kind kind, int index) = 0;
    // The Japanese era of an Automation day (days since 1899-12-30) of Gregorian year
    // `year`; before the first era known, no name and the Gregorian year.
    virtual Era EraOf(std::int64_t day, int year) = 0;

protected:
    ~DateNames() = default;
};

} // namespace zm::ole

// The module's entry.
extern "C" zm::ole::DateNames* ZmDateNames();
