#include "platform/ui/common_dialog_port.h"

#include "platform/system/current_port.h"
#include "platform/ui/console_common_dialogs.h"

namespace zm::ui {

namespace {

zm::system::CurrentPort<CommonDialogPort>& Port()
{
    // Without a window layer the dialogs go to the console and are cancelled.
    static zm::system::CurrentPort<CommonDialogPort> port(
        []() -> std::shared_ptr<CommonDialogPort> { return std::make_shared<ConsoleCommonDialogs>(); });
    return port;
}

} // namespace

std::shared_ptr<CommonDialogPort> CommonDialogPort::Current() { return Port().Get(); }
std::shared_ptr<CommonDialogPort> CommonDialogPort::SetCurrent(std::shared_ptr<CommonDialogPort> port)
{
    return Port().Set(std::move(port));
}

} // namespace zm::ui
