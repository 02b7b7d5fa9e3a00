// A check box: Value 0 clear, 1 ticked, 2 grey. Value set from code fires Click inside the
// assignment when it changes; a click by the user toggles it and fires Click.
#pragma once

#include "platform/ui/forms/control.h"

namespace zm::forms {

constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

class CheckBox : public Control {
public:
    CheckBox(Form& form, std::u16string name) : Control(form, ControlKind::CheckBox, std::move(name)) {}

    std::u16string Caption() const { Touch(); return m_caption; }
    void Caption(std::u16string value) { Touch(); m_caption = std::move(value); Notify(Property::Caption); }
    int Value() const { Touch(); return m_value; }
    // Invalid property value (380) outside 0 to 2.
    void Value(int value);

    std::u16string CaptionText() const override { return m_caption; }
    void UserClick() override;
    void UserAccessKey() override;
    void Reset() override { Control::Reset(); m_caption.clear(); m_value = vbUnchecked; }

private:
    std::u16string m_caption;
    int m_value = vbUnchecked;
};

} // namespace zm::forms
