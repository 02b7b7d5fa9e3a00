/*
 * Checks conversion between calendar components and OLE Automation dates, and the swapping of the
 * process clock. The date rows run through one parameterized test in both directions. The clock
 * test installs a fake for an inner scope, then compares the restored clock with the C library's
 * local time.
 */
#include "platform/system/clock.h"
#include "platform/system/fake_clock.h"
#include "platform/system/scoped_port.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace zm::system;

namespace {

struct DateCase {
    LocalDateTime time;
    DATE date;
};

class OleDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(OleDates, ComponentsAndAutomationDatesAgree)
{
    EXPECT_DOUBLE_EQ(GetParam().time.ToOleDate(), GetParam().date);
    EXPECT_EQ(LocalDateTime::FromOleDate(GetParam().date), GetParam().time);
}

// Day 0 is 1899-12-30 and the fraction is the time of day, so -1.25 is day -1 (29 December) plus a
// quarter day, 06:00.
INSTANTIATE_TEST_SUITE_P(Dates, OleDates, ::testing::Values(
    DateCase{{1899, 12, 30, 0, 0, 0, 0}, 0.0},
    DateCase{{1900, 1, 1, 0, 0, 0, 0}, 2.0},
    DateCase{{1899, 12, 29, 6, 0, 0, 0}, -1.25},      // negative days count the time forward
    DateCase{{2000, 2, 29, 12, 0, 0, 0}, 36585.5},
    DateCase{{2026, 12, 18, 18, 0, 0, 0}, 46374.75},
    DateCase{{9999, 12, 31, 0, 0, 0, 0}, 2958465.0}));

TEST(OleDates, RoundingUpToMidnightMovesToTheNextDay)
{
    // 1e-10 of a day is about 9 microseconds, so rounding the time must also carry into the date.
    EXPECT_EQ(LocalDateTime::FromOleDate(46374.0 - 1e-10), (LocalDateTime{2026, 12, 18, 0, 0, 0, 0}));
}

TEST(Clocks, FakeReplacesTheRealOneForAScope)
{
    auto fake = std::make_shared<FakeClock>(LocalDateTime{2026, 12, 18, 23, 59, 59, 0});
    {
        ScopedPort<Clock> use(fake);
        EXPECT_EQ(Clock::Current()->Now(), (LocalDateTime{2026, 12, 18, 23, 59, 59, 0}));
        fake->AdvanceSeconds(1);
        EXPECT_EQ(Clock::Current()->Now(), (LocalDateTime{2026, 12, 19, 0, 0, 0, 0}));
    }
    // The real clock is back: it agrees with the system's local time.
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    LocalDateTime now = Clock::Current()->Now();
    EXPECT_EQ(now.year, tm.tm_year + 1900);
    LocalDateTime system{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
    // The tolerance is five seconds expressed in days, because the two clocks are read one after
    // the other.
    EXPECT_NEAR(now.ToOleDate(), system.ToOleDate(), 5.0 / 86400);
}

} // namespace
