// A combo box: editable (drop-down combo) or a drop-down list. Text set from code fires Change
// (and selects the item of that text, or none); a drop-down list takes only its items' texts.
// Choosing an item fires Click; typing fires KeyDown/KeyPress and Change.
#pragma once

#include "platform/ui/forms/list_control.h"

namespace zm::forms {

enum class ComboStyle { DropdownCombo = 0, DropdownList = 2 };

class ComboBox : public ListControl {
public:
    ComboBox(Form& form, std::u16string name) : ListControl(form, ControlKind::ComboBox, std::move(name)) {}

    ComboStyle Style() const { Touch(); return m_style; }
    void Style(ComboStyle value) { Touch(); m_style = value; Notify(Property::List); }
    std::u16string Text() const { Touch(); return m_text; }
    // On a drop-down list, a text that is no item raises invalid property value (380).
    void Text(std::u16string value);

    // The colour of the text and the items.
    std::uint32_t ForeColor() const { Touch(); return m_foreColor; }
    void ForeColor(std::uint32_t value) { Touch(); m_foreColor = value; Notify(Property::Colors); }

    void UserEdit(std::u16string text);
    void UserType(const std::u16string& text);
    void Reset() override;

protected:
    void Selected() override;
    void TypeCharacter(char16_t c) override;

private:
    ComboStyle m_style = ComboStyle::DropdownCombo;
    std::u16string m_text;
    std::uint32_t m_foreColor = kWindowTextColor;
};

} // namespace zm::forms
