#include "host/commands/host_start.h"

#include "host/commands/control_registration.h"
#include "platform/ui/console_message_box.h"

namespace zm::host::commands {

HostStart::HostStart(std::optional<zm::ui::MsgBoxResult> answer,
                     const std::function<void(const std::u16string&)>& report)
    : m_previous(zm::ui::MessageBoxPort::SetCurrent(std::make_shared<zm::ui::ConsoleMessageBox>(answer)))
{
    for (auto ensure : {EnsureControlRegistered, EnsureAddinRegistered}) {
        std::u16string why;
        if (!ensure(why))
            report(why + u" The host starts without it.");
    }
}

HostStart::~HostStart() { zm::ui::MessageBoxPort::SetCurrent(m_previous); }

} // namespace zm::host::commands
