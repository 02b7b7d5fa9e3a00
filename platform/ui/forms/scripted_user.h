// The user of tests: a form display that shows nothing, records what was shown, and runs a
// queued script when a form is shown modally (as a user answers a dialog). The actions find
// controls by name and act through the models' user entry points, so the events follow as
// they do for a real user; acting on a missing, disabled or hidden control fails the test
// with an exception that says so. A modal form without a script, or one its script leaves
// open, is closed by its close box and recorded, so a test never hangs.
#pragma once

#include "platform/ui/forms/form.h"
#include "platform/ui/forms/form_display.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zm::forms {

class ScriptedUser : public FormDisplay {
public:
    using Script = std::function<void(Form&)>;

    // The next modal showing of the form named `form` ("" for any) runs the script.
    void OnModal(std::u16string form, Script script);

    void Shown(Form& form, bool modal) override;
    void RunModal(Form& form) override;
    void Hidden(Form& form) override;
    void Unloaded(Form& form) override;
    void ZOrder(Form& form, WindowOrder order) override;

    // Actions by control name.
    static void Click(Form& form, const std::u16string& control);
    static void Tick(Form& form, const std::u16string& checkBox, bool ticked);
    static void Type(Form& form, const std::u16string& control, const std::u16string& text);
    static void Choose(Form& form, const std::u16string& list, const std::u16string& item);
    static void Choose(Form& form, const std::u16string& list, int index);
    static void MoveSlider(Form& form, const std::u16string& slider, int value);
    static void SelectTab(Form& form, const std::u16string& tabs, int index);
    static void PressKey(Form& form, const std::u16string& control, int keyCode, int shift = 0);
    static void Close(Form& form) { form.UserClose(); }
    static Control& Named(const Form& form, const std::u16string& control);

    struct Event {
        std::u16string form;
        std::string what;   // "shown", "shown modal", "hidden", "unloaded", "topmost", "notopmost", "top"
        bool operator==(const Event&) const = default;
    };
    const std::vector<Event>& Events() const { return m_events; }
    // Modal forms that had no script or were left open by it.
    const std::vector<std::u16string>& Unanswered() const { return m_unanswered; }

private:
    std::deque<std::pair<std::u16string, Script>> m_scripts;
    std::vector<Event> m_events;
    std::vector<std::u16string> m_unanswered;
};

} // namespace zm::forms
