// An option button: one of a group (the option buttons of the same container). Value True
// from code or a click by the user clears the others of the group and fires Click.
#pragma once

#include "platform/ui/forms/control.h"

namespace zm::forms {

class OptionButton : public Control {
public:
    OptionButton(Form& form, std::u16string name) : Control(form, ControlKind::OptionButton, std::move(name)) {}

    std::u16string Caption() const { Touch(); return m_caption; }
    void Caption(std::u16string value) { Touch(); m_caption = std::move(value); Notify(Property::Caption); }
    bool Value() const { Touch(); return m_value; }
    void Value(bool value);

    std::u16string CaptionText() const override { return m_caption; }
    void UserClick() override;
    void UserAccessKey() override { UserClick(); }
    void Reset() override { Control::Reset(); m_caption.clear(); m_value = false; }

private:
    std::u16string m_caption;
    bool m_value = false;
};

} // namespace zm::forms
