// Forms of a run without windows: nothing is drawn, and a modal form is answered at once, as
// a console message box is: with the button of the answer given up front (OK, Cancel, Yes,
// No: the button of that caption, or the default or cancel button), else with the form's
// default button, else by its close box, so a batch run never confirms what nobody chose.
// Each answer is told on stderr. Show never waits.
#pragma once

#include "platform/ui/forms/form_display.h"
#include "platform/ui/message_box.h"

#include <optional>
#include <ostream>

namespace zm::forms {

class Control;

class HeadlessDisplay : public FormDisplay {
public:
    explicit HeadlessDisplay(std::optional<zm::ui::MsgBoxResult> answer = std::nullopt, std::ostream* out = nullptr);

    void Shown(Form& form, bool modal) override;
    void RunModal(Form& form) override;
    void Hidden(Form&) override {}
    void Unloaded(Form&) override {}
    void ZOrder(Form&, WindowOrder) override {}

    // The button the answer presses on the form; nullptr: the close box.
    static Control* AnswerButton(const Form& form, std::optional<zm::ui::MsgBoxResult> answer);

private:
    std::optional<zm::ui::MsgBoxResult> m_answer;
    std::ostream* m_out;
};

} // namespace zm::forms
