// What a command that starts the host sets up first: with a window system the add-in's
// dialogs and message boxes open as Qt windows; without one they go to stderr with their
// answer (--answer, else their defaults), until the command ends; the system's own
// modules are registered as an installation puts them, and one that cannot be is
// reported (the host then starts without it).
#pragma once

#include "platform/gdi/font_engine.h"
#include "platform/ui/message_box.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zm::forms {
class FormDisplay;
}

namespace zm::host::commands {

class HostStart {
public:
    // onBox, when given, hears of every box before it is shown.
    HostStart(std::optional<zm::ui::MsgBoxResult> answer, const std::function<void(const std::u16string&)>& report,
              std::function<void(const zm::ui::MessageBoxRequest&)> onBox = {});
    ~HostStart();   // the message box and form display ports of before come back

    // Whether dialogs open as windows (the host then waits for the add-in's modeless ones).
    bool Windows() const { return m_windows; }
    HostStart(const HostStart&) = delete;
    HostStart& operator=(const HostStart&) = delete;

private:
    // First: every connection of the add-in lists the installed fonts.
    zm::gdi::FontEngine::Preload m_fonts;
    bool m_windows = false;
    std::shared_ptr<zm::ui::MessageBoxPort> m_previous;
    std::shared_ptr<zm::forms::FormDisplay> m_previousDisplay;
};

} // namespace zm::host::commands
