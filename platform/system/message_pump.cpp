/*
 * Runs the hook from SetEventHook on DoEvents and blocks the calling thread on Sleep. The hook
 * lives apart from the port, so replacing the pump leaves it set.
 */
#include "platform/system/message_pump.h"

#include "platform/system/current_port.h"

#include <cerrno>
#include <ctime>

namespace zm::system {

namespace {

std::mutex g_hookMutex;
std::function<void()> g_hook;

class ThreadMessagePump : public MessagePump {
public:
    void DoEvents() override
    {
        // The copy runs with the mutex released: a hook that itself calls DoEvents or SetEventHook
        // would otherwise lock g_hookMutex twice.
        std::function<void()> hook;
        {
            std::lock_guard lock(g_hookMutex);
            hook = g_hook;
        }
        if (hook)
            hook();
    }
    void Sleep(unsigned milliseconds) override
    {
        // 1500 gives 1 s and 500000000 ns. A signal leaves the rest in left, and the loop sleeps
        // on for just that.
        timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
};

CurrentPort<MessagePump>& Port()
{
    static CurrentPort<MessagePump> port(
        []() -> std::shared_ptr<MessagePump> { return std::make_shared<ThreadMessagePump>(); });
    return port;
}

} // namespace

std::shared_ptr<MessagePump> MessagePump::Current() { return Port().Get(); }
std::shared_ptr<MessagePump> MessagePump::SetCurrent(std::shared_ptr<MessagePump> pump)
{
    return Port().Set(std::move(pump));
}

void MessagePump::SetEventHook(std::function<void()> hook)
{
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

} // namespace zm::system
