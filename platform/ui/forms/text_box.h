// A text box, single or multi-line. Text set from code fires Change inside the assignment
// when it differs; typing fires KeyDown and KeyPress for each key, then Change.
#pragma once

#include "platform/ui/forms/form.h"

namespace zm::forms {

enum class Alignment { LeftJustify = 0, RightJustify = 1, Center = 2 };

class TextBox : public Control {
public:
    TextBox(Form& form, std::u16string name) : Control(form, ControlKind::TextBox, std::move(name)) {}

    std::u16string Text() const { Touch(); return m_text; }
    void Text(std::u16string value);
    bool MultiLine() const { Touch(); return m_multiLine; }
    void MultiLine(bool value) { Touch(); m_multiLine = value; Notify(Property::Text); }
    zm::forms::Alignment Alignment() const { Touch(); return m_alignment; }
    void Alignment(zm::forms::Alignment value) { Touch(); m_alignment = value; Notify(Property::Text); }
    bool Locked() const { Touch(); return m_locked; }
    void Locked(bool value) { Touch(); m_locked = value; Notify(Property::Enabled); }
    // The character shown for every one typed (a password box); 0 shows the text itself.
    char16_t PasswordChar() const { Touch(); return m_passwordChar; }
    void PasswordChar(char16_t value) { Touch(); m_passwordChar = value; Notify(Property::Text); }

    // The user's edit as a whole (the view reports the new text once): Change when it differs.
    void UserEdit(std::u16string text);
    // Typing: replaces the text by the characters given, one key at a time ("\r\n" in a
    // multi-line box is the Enter key).
    void UserType(const std::u16string& text);
    void Reset() override;

protected:
    void TypeCharacter(char16_t c) override;
    bool AcceptsReturn() const override;

private:
    std::u16string m_text;
    bool m_multiLine = false;
    bool m_locked = false;
    char16_t m_passwordChar = 0;
    zm::forms::Alignment m_alignment = zm::forms::Alignment::LeftJustify;
};

} // namespace zm::forms
