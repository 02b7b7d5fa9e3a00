#include "platform/ui/clipboard_port.h"

#include "platform/system/current_port.h"
#include "platform/ui/memory_clipboard.h"

namespace zm::ui {

namespace {

zm::system::CurrentPort<ClipboardPort>& Port()
{
    // A run without windows has no desktop clipboard: the add-in and the host share one
    // held in the process.
    static zm::system::CurrentPort<ClipboardPort> port(
        []() -> std::shared_ptr<ClipboardPort> { return std::make_shared<MemoryClipboard>(); });
    return port;
}

} // namespace

std::shared_ptr<ClipboardPort> ClipboardPort::Current() { return Port().Get(); }
std::shared_ptr<ClipboardPort> ClipboardPort::SetCurrent(std::shared_ptr<ClipboardPort> port)
{
    return Port().Set(std::move(port));
}

} // namespace zm::ui
