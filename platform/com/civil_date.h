// Proleptic Gregorian calendar arithmetic on day numbers: what OLE dates, the clock and
// date formatting all stand on. Days count from 1970-01-01; an OLE DATE's day 0 is
// 1899-12-30, 25569 days before.
#pragma once

#include <cstdint>

namespace zm::civil {

constexpr std::int64_t kOleDateEpoch = -25569;   // 1899-12-30 in days since 1970-01-01

// The range of an OLE DATE, both ends included: 0100-01-01 to 9999-12-31 23:59:59. The upper
// end stops short of the half second that would round a time to year 10000.
constexpr double kOleDateMin = -657434.0;
constexpr double kOleDateMax = 2958465.99999;

struct Date {
    std::int64_t year = 1970;
    unsigned month = 1;   // 1 to 12
    unsigned day = 1;     // 1 to 31
};

// Days since 1970-01-01 of a date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The date of a day number since 1970-01-01.
constexpr Date CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    Date date;
    date.day = doy - (153 * mp + 2) / 5 + 1;
    date.month = mp < 10 ? mp + 3 : mp - 9;
    date.year = static_cast<std::int64_t>(yoe) + era * 400 + (date.month <= 2);
    return date;
}

static_assert(DaysFromCivil(1899, 12, 30) == kOleDateEpoch);
static_assert(CivilFromDays(DaysFromCivil(2019, 5, 1)).day == 1);

} // namespace zm::civil
