#include "platform/system/clock.h"

#include "platform/system/current_port.h"

#include <cmath>
#include <ctime>

namespace zm::system {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long DaysFromCivil(long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const long kOleEpoch = DaysFromCivil(1899, 12, 30);
constexpr long long kMsPerDay = 86400000;

class SystemClock : public Clock {
public:
    LocalDateTime Now() const override
    {
        timespec ts {};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm {};
        localtime_r(&ts.tv_sec, &tm);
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
    long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kOleEpoch;
    double time = ((hour * 60.0 + minute) * 60.0 + second + millisecond / 1000.0) / 86400.0;
    return days >= 0 ? days + time : days - time;
}

LocalDateTime LocalDateTime::FromOleDate(DATE date)
{
    double whole = std::trunc(date);
    long long ms = std::llround(std::fabs(date - whole) * kMsPerDay);
    long days = static_cast<long>(whole);
    if (ms >= kMsPerDay) {   // rounded up to the next midnight
        ms -= kMsPerDay;
        days += 1;
    }
    LocalDateTime t;
    CivilFromDays(days + kOleEpoch, t.year, t.month, t.day);
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

std::shared_ptr<Clock> Clock::Current() { return Port().Get(); }
std::shared_ptr<Clock> Clock::SetCurrent(std::shared_ptr<Clock> clock) { return Port().Set(std::move(clock)); }

} // namespace zm::system
