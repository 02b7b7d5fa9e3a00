// ComModule: the lock count of one server module (live objects and server locks),
// which its DllCanUnloadNow answers from. Each module defines its own instance:
// the platform library is shared, the count is not.
#pragma once

#include "platform/com/hresult.h"

#include <atomic>

class ComModule {
public:
    void Lock() { m_locks.fetch_add(1, std::memory_order_relaxed); }
    void Unlock() { m_locks.fetch_sub(1, std::memory_order_acq_rel); }
    long LockCount() const { return m_locks.load(std::memory_order_acquire); }
    // What DllCanUnloadNow answers.
    HRESULT CanUnloadNow() const { return LockCount() == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> m_locks{0};
};
