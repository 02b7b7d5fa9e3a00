// The current local date and time, as components and as an automation DATE (days since
// 1899-12-30, the fraction the time of day). Tests put a FakeClock in place.
#pragma once

#include "platform/com/variant.h"

#include <memory>

namespace zm::system {

struct LocalDateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Before 1899-12-30 the DATE is negative and its fraction still counts forward from
    // midnight (-1.25 is 1899-12-29 06:00), as automation dates are.
    DATE ToOleDate() const;
    static LocalDateTime FromOleDate(DATE date);   // to the nearest millisecond
    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    DATE NowDate() const { return Now().ToOleDate(); }

    static std::shared_ptr<Clock> Current();
    static std::shared_ptr<Clock> SetCurrent(std::shared_ptr<Clock> clock);
};

} // namespace zm::system
