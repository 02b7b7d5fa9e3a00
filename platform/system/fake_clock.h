// A clock that shows the time it is told, for tests.
#pragma once

#include "platform/system/clock.h"

#include <mutex>

namespace zm::system {

class FakeClock : public Clock {
public:
    explicit FakeClock(LocalDateTime now = {2026, 1, 1, 9, 0, 0, 0}) : m_now(now) {}
    LocalDateTime Now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    void Set(LocalDateTime now)
    {
        std::lock_guard lock(m_mutex);
        m_now = now;
    }
    void AdvanceSeconds(double seconds)
    {
        // Held over both the read and the write, so steps from two threads both count.
        std::lock_guard lock(m_mutex);
        // A DATE counts days, so 43200 seconds add 0.5. FromOleDate rounds at each call, so steps
        // below half a millisecond are lost, not added up.
        m_now = LocalDateTime::FromOleDate(m_now.ToOleDate() + seconds / 86400.0);
    }

private:
    mutable std::mutex m_mutex;
    LocalDateTime m_now;
};

} // namespace zm::system
