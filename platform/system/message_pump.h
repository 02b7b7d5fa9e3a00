// Waiting on the user-interface thread: DoEvents runs what is pending there (the window layer
// fills that in with SetEventHook; without windows there is nothing to run) and Sleep blocks
// for a number of milliseconds. Tests use a FakeMessagePump, which records and never blocks.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zm::system {

class MessagePump {
public:
    virtual ~MessagePump() = default;
    virtual void DoEvents() = 0;
    virtual void Sleep(unsigned milliseconds) = 0;

    static std::shared_ptr<MessagePump> Current();
    static std::shared_ptr<MessagePump> SetCurrent(std::shared_ptr<MessagePump> pump);
    // What the real pump's DoEvents runs; an empty function runs nothing.
    static void SetEventHook(std::function<void()> hook);
};

class FakeMessagePump : public MessagePump {
public:
    void DoEvents() override
    {
        std::lock_guard lock(m_mutex);
        ++doEventsCalls;
        calls.push_back(0);
    }
    void Sleep(unsigned milliseconds) override
    {
        std::lock_guard lock(m_mutex);
        sleptMilliseconds += milliseconds;
        calls.push_back(static_cast<int>(milliseconds));
    }
    int doEventsCalls = 0;
    unsigned long sleptMilliseconds = 0;
    std::vector<int> calls;   // in order: 0 for DoEvents, else a Sleep's milliseconds

private:
    std::mutex m_mutex;
};

} // namespace zm::system
