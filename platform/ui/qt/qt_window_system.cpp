/*
 * Puts Qt behind the program's form, message box and common dialog ports, and runs Qt's events
 * while forms are on screen. The functions at the end have C linkage, so a loader can find them by
 * their plain names.
 */
#include "platform/ui/qt/qt_window_system.h"

#include "platform/system/message_pump.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/form_display.h"
#include "platform/ui/qt/qt_application.h"
#include "platform/ui/qt/qt_common_dialogs.h"
#include "platform/ui/qt/qt_form_display.h"
#include "platform/ui/qt/qt_message_box.h"

#include <QApplication>
#include <QEventLoop>

namespace zm::ui::qt {

void UseWindowSystem()
{
    EnsureApplication();
    zm::forms::FormDisplay::SetCurrent(std::make_shared<QtFormDisplay>());
    MessageBoxPort::SetCurrent(std::make_shared<QtMessageBox>());
    CommonDialogPort::SetCurrent(std::make_shared<QtCommonDialogs>());
    zm::system::MessagePump::SetEventHook([] { QApplication::processEvents(); });
}

void RunWhileFormsShown()
{
    // Asked again after each round of events, since a handler run in that round may hide or unload
    // the last form. The loop also ends once the Qt application object is gone.
    auto anyShown = [] {
        for (zm::forms::Form* form : zm::forms::Form::LoadedForms())
            if (form->IsVisible())
                return true;
        return false;
    };
    while (QApplication::instance() && anyShown())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

} // namespace zm::ui::qt

extern "C" void ZmQtUseWindowSystem() { zm::ui::qt::UseWindowSystem(); }
extern "C" void ZmQtRunWhileFormsShown() { zm::ui::qt::RunWhileFormsShown(); }
