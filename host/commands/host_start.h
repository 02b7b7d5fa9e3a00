// What a command that starts the host sets up first: message boxes of a run without
// windows go to stderr with their answer, until the command ends; the system's own
// modules are registered as an installation puts them, and one that cannot be is
// reported (the host then starts without it).
#pragma once

#include "platform/ui/message_box.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zm::host::commands {

class HostStart {
public:
    // onBox, when given, hears of every box before it is answered.
    HostStart(std::optional<zm::ui::MsgBoxResult> answer, const std::function<void(const std::u16string&)>& report,
              std::function<void(const zm::ui::MessageBoxRequest&)> onBox = {});
    ~HostStart();   // the message box port of before comes back
    HostStart(const HostStart&) = delete;
    HostStart& operator=(const HostStart&) = delete;

private:
    std::shared_ptr<zm::ui::MessageBoxPort> m_previous;
};

} // namespace zm::host::commands
