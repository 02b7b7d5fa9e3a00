#include "platform/ui/qt/qt_window_system.h"

#include "platform/ui/forms/form_display.h"
#include "platform/ui/qt/qt_application.h"
#include "platform/ui/qt/qt_common_dialogs.h"
#include "platform/ui/qt/qt_form_display.h"
#include "platform/ui/qt/qt_message_box.h"

namespace zm::ui::qt {

void UseWindowSystem()
{
    EnsureApplication();
    zm::forms::FormDisplay::SetCurrent(std::make_shared<QtFormDisplay>());
    MessageBoxPort::SetCurrent(std::make_shared<QtMessageBox>());
    CommonDialogPort::SetCurrent(std::make_shared<QtCommonDialogs>());
}

bool UseWindowSystemIfAvailable()
{
    if (!WindowSystemAvailable())
        return false;
    UseWindowSystem();
    return true;
}

} // namespace zm::ui::qt
