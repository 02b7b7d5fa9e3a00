/*
 * Swaps the current message box and form display ports for the length of a host command and puts
 * the earlier ones back on destruction. The constructor falls back to console and headless ports
 * when no window system answers, lays the optional listener over whichever box port resulted, then
 * registers the modules. Nested objects must end in reverse order, since each restores what it
 * found current.
 */
#include "host/commands/host_start.h"

#include "host/commands/control_registration.h"
#include "platform/ui/console_message_box.h"
#include "platform/ui/forms/form_display.h"
#include "platform/ui/forms/headless_display.h"
#include "platform/ui/window_system.h"

namespace zm::host::commands {

namespace {

// The boxes of the port it wraps, each told to a listener first.
class HeardMessageBox : public zm::ui::MessageBoxPort {
public:
    HeardMessageBox(std::shared_ptr<zm::ui::MessageBoxPort> inner,
                    std::function<void(const zm::ui::MessageBoxRequest&)> onBox)
        : m_inner(std::move(inner)), m_onBox(std::move(onBox)) {}
    zm::ui::MsgBoxResult Show(const zm::ui::MessageBoxRequest& request) override
    {
        m_onBox(request);
        return m_inner->Show(request);
    }

private:
    std::shared_ptr<zm::ui::MessageBoxPort> m_inner;
    std::function<void(const zm::ui::MessageBoxRequest&)> m_onBox;
};

} // namespace

HostStart::HostStart(std::optional<zm::ui::MsgBoxResult> answer,
                     const std::function<void(const std::u16string&)>& report,
                     std::function<void(const zm::ui::MessageBoxRequest&)> onBox)
    : m_previous(zm::ui::MessageBoxPort::Current()), m_previousDisplay(zm::forms::FormDisplay::Current())
{
    // A batch run without a window system never waits for a user, nor loads the windows' library.
    const ComResult windows = zm::ui::UseWindowSystemIfAvailable(m_windows);
    // A failure is only reported here; the fallback below hangs on m_windows, so it also covers a
    // window system that is absent without an error.
    if (windows.Failed())
        report(windows.description + u" Dialogs are answered on the console instead.");
    if (!m_windows) {
        zm::ui::MessageBoxPort::SetCurrent(std::make_shared<zm::ui::ConsoleMessageBox>(answer));
        zm::forms::FormDisplay::SetCurrent(std::make_shared<zm::forms::HeadlessDisplay>(answer));
    }
    // Must follow the fallback: set earlier, the wrapper would be replaced by the console port and
    // the listener would hear nothing.
    if (onBox)
        zm::ui::MessageBoxPort::SetCurrent(
            std::make_shared<HeardMessageBox>(zm::ui::MessageBoxPort::Current(), std::move(onBox)));
    for (auto ensure : {EnsureControlRegistered, EnsureAddinRegistered}) {
        std::u16string why;
        if (!ensure(why))
            report(why + u" The host starts without it.");
    }
}

HostStart::~HostStart()
{
    zm::ui::MessageBoxPort::SetCurrent(m_previous);
    zm::forms::FormDisplay::SetCurrent(m_previousDisplay);
}

} // namespace zm::host::commands
