/*
 * Converts between local day counts and UTC text, using the process's time zone in both
 * directions. Each way splits or rebuilds wall-clock fields with the UTC functions and leaves the
 * zone shift to a single local-time call.
 */
#include "host/ooxml/property_date.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace zm::ooxml {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

} // namespace

std::string PropertyDate::ToW3C(double localDays)
{
    // Local wall time to UTC through the time zone rules.
    double secs = std::round((localDays - kUnixEpochDays) * kSecondsPerDay);
    // Rounded beforehand because a day fraction rarely hits a whole second exactly and the cast
    // would cut it down. 25569.5 gives 43200, noon on 1970-01-01.
    time_t wall = static_cast<time_t>(secs);
    std::tm tm{};
    gmtime_r(&wall, &tm);   // the wall-clock fields
    // gmtime_r sets this to 0, meaning standard time; -1 lets mktime decide, else summer dates
    // would be an hour off. At UTC+9 that noon becomes 03:00Z.
    tm.tm_isdst = -1;
    time_t utc = mktime(&tm);
    std::tm out{};
    gmtime_r(&utc, &out);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", out.tm_year + 1900, out.tm_mon + 1, out.tm_mday,
                  out.tm_hour, out.tm_min, out.tm_sec);
    return buf;
}

std::optional<double> PropertyDate::FromW3C(const std::string& text)
{
    int y = 0, mo = 1, d = 1, h = 0, mi = 0;
    double s = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
    // Three fields are enough: a bare date counts as midnight UTC.
    if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31 || y < 1601 || y > 9999)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = static_cast<int>(s);
    time_t utc = timegm(&tm);
    // An offset other than Z ("+09:00") moves the instant.
    auto t = text.find('T');
    if (t != std::string::npos) {
        // Searched from the T on, so the date's hyphens are not taken for a sign. 10:30+09:00
        // loses 32400 seconds and becomes 01:30 UTC.
        auto sign = text.find_first_of("+-", t);
        if (sign != std::string::npos) {
            int oh = 0, om = 0;
            if (std::sscanf(text.c_str() + sign + 1, "%d:%d", &oh, &om) >= 1)
                utc -= (text[sign] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
        }
    }
    std::tm local{};
    localtime_r(&utc, &local);
    // Reading the local fields as if they were UTC yields wall-clock seconds, the reverse of
    // ToW3C.
    time_t wall = timegm(&local);
    return static_cast<double>(wall) / kSecondsPerDay + kUnixEpochDays;
}

} // namespace zm::ooxml
