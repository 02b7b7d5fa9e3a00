#include "platform/ui/forms/form_display.h"

#include "platform/system/current_port.h"
#include "platform/ui/forms/headless_display.h"

namespace zm::forms {

namespace {

zm::system::CurrentPort<FormDisplay>& Port()
{
    // Without a window layer, forms have no windows and modal ones are answered at once.
    static zm::system::CurrentPort<FormDisplay> port(
        []() -> std::shared_ptr<FormDisplay> { return std::make_shared<HeadlessDisplay>(); });
    return port;
}

} // namespace

std::shared_ptr<FormDisplay> FormDisplay::Current() { return Port().Get(); }
std::shared_ptr<FormDisplay> FormDisplay::SetCurrent(std::shared_ptr<FormDisplay> display)
{
    return Port().Set(std::move(display));
}

} // namespace zm::forms
