// Puts an implementation in place of a port's current one for a scope (a test), then puts the
// previous one back: ScopedPort<Clock> clock(std::make_shared<FakeClock>(...));
#pragma once

#include <memory>

namespace zm::system {

template <class Port>
class ScopedPort {
public:
    explicit ScopedPort(std::shared_ptr<Port> port) : m_previous(Port::SetCurrent(std::move(port))) {}
    ~ScopedPort() { Port::SetCurrent(std::move(m_previous)); }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

private:
    std::shared_ptr<Port> m_previous;
};

} // namespace zm::system
