// The process-wide "current" implementation of a port (clock, environment, message box...):
// the real one unless a test or the host put another in its place. Thread-safe; callers keep
// the shared_ptr they got for the length of a call, so a swap never pulls one from under them.
#pragma once

#include <memory>
#include <mutex>

namespace zm::system {

template <class Port>
class CurrentPort {
public:
    using Factory = std::shared_ptr<Port> (*)();
    explicit CurrentPort(Factory makeReal) : m_makeReal(makeReal) {}

    std::shared_ptr<Port> Get()
    {
        std::lock_guard lock(m_mutex);
        if (!m_port)
            m_port = m_makeReal();
        return m_port;
    }

    // nullptr brings the real one back. Returns what was current (nullptr when nothing was yet).
    std::shared_ptr<Port> Set(std::shared_ptr<Port> port)
    {
        std::lock_guard lock(m_mutex);
        std::shared_ptr<Port> previous = std::move(m_port);
        m_port = std::move(port);
        return previous;
    }

private:
    std::mutex m_mutex;
    Factory m_makeReal;
    std::shared_ptr<Port> m_port;
};

} // namespace zm::system
