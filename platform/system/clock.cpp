/*
 * Supplies the local time and converts it to and from OLE dates, which count days from 30 December
 * 1899 with the time of day as the fraction. ToOleDate and FromOleDate share one rule: the
 * fraction is a time going forward from midnight, even when the day number is negative.
 */
#include "platform/system/clock.h"

#include "platform/com/civil_date.h"
#include "platform/system/current_port.h"

#include <cmath>
#include <ctime>

namespace zm::system {

namespace {



constexpr long long kMsPerDay = 86400000;

class SystemClock : public Clock {
public:
    LocalDateTime Now() const override
    {
        timespec ts {};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm {};
        localtime_r(&ts.tv_sec, &tm);
        // tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
        // Nanoseconds are cut, not rounded, which keeps milliseconds at 999 or less.
        return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                             tm.tm_sec, static_cast<int>(ts.tv_nsec / 1000000)};
    }
};

CurrentPort<Clock>& Port()
{
    static CurrentPort<Clock> port([]() -> std::shared_ptr<Clock> { return std::make_shared<SystemClock>(); });
    return port;
}

} // namespace

DATE LocalDateTime::ToOleDate() const
{
    long days = static_cast<long>(civil::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                  civil::kOleDateEpoch);
    double time = ((hour * 60.0 + minute) * 60.0 + second + millisecond / 1000.0) / 86400.0;
    // Before the epoch the time is subtracted: 06:00 on day -1 is -1.25, not -0.75.
    return days >= 0 ? days + time : days - time;
}

LocalDateTime LocalDateTime::FromOleDate(DATE date)
{
    // trunc goes towards zero, so -1.25 splits into day -1 and 0.25, which is 21600000 ms or
    // 06:00.
    double whole = std::trunc(date);
    long long ms = std::llround(std::fabs(date - whole) * kMsPerDay);
    long days = static_cast<long>(whole);
    if (ms >= kMsPerDay) {   // rounded up to the next midnight
        ms -= kMsPerDay;
        days += 1;
    }
    LocalDateTime t;
    const civil::Date civilDate = civil::CivilFromDays(days + civil::kOleDateEpoch);
    t.year = static_cast<int>(civilDate.year);
    t.month = static_cast<int>(civilDate.month);
    t.day = static_cast<int>(civilDate.day);
    t.hour = static_cast<int>(ms / 3600000);
    // For 45296789 ms the divisions give 12 hours, 754 % 60 = 34 minutes, 45296 % 60 = 56 seconds
    // and 789 ms.
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

std::shared_ptr<Clock> Clock::Current() { return Port().Get(); }
std::shared_ptr<Clock> Clock::SetCurrent(std::shared_ptr<Clock> clock) { return Port().Set(std::move(clock)); }

} // namespace zm::system
