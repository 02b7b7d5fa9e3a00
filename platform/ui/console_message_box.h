// Message boxes of a run without windows: the box is written to stderr (title, icon, text,
// buttons) and answered at once with the answer given up front (a command-line option) when
// the box offers it, else with its default button.
#pragma once

#include "platform/ui/message_box.h"

#include <optional>
#include <ostream>
#include <string_view>

namespace zm::ui {

class ConsoleMessageBox : public MessageBoxPort {
public:
    explicit ConsoleMessageBox(std::optional<MsgBoxResult> answer = std::nullopt, std::ostream* out = nullptr);
    MsgBoxResult Show(const MessageBoxRequest& request) override;

    // "ok", "cancel", "yes", "no", "abort", "retry", "ignore" (any case); nullopt otherwise.
    static std::optional<MsgBoxResult> ParseAnswer(std::string_view word);

private:
    std::optional<MsgBoxResult> m_answer;
    std::ostream* m_out;
};

} // namespace zm::ui
