/*
 * Keeps a combo box's text and its list selection in step, whichever of them changes. Edits from
 * code and from the user store the text, select the matching item quietly and then fire Change; a
 * drop-down list goes through ListIndex instead.
 */
#include "platform/ui/forms/combo_box.h"

#include "platform/ui/forms/form.h"

namespace zm::forms {

void ComboBox::Text(std::u16string value)
{
    Touch();
    int index = IndexOf(value);
    if (m_style == ComboStyle::DropdownList) {
        // Empty text is let through even when no item matches, and then sets ListIndex to -1.
        if (index < 0 && !value.empty())
            RaiseInvalidPropertyValue(Name());
        ListIndex(index);
        return;
    }
    if (value == m_text)
        return;
    m_text = std::move(value);
    SetListIndexQuietly(index);
    Notify(Property::Text);
    Fire(Change);
}

void ComboBox::Selected()
{
    int i = ListIndex();
    if (i >= 0 || m_style == ComboStyle::DropdownList) {
        m_text = List(i);
        Notify(Property::Text);
    }
}

void ComboBox::UserEdit(std::u16string text)
{
    RequireReachable("edit");
    if (m_style == ComboStyle::DropdownList || text == m_text)
        return;
    m_text = std::move(text);
    SetListIndexQuietly(IndexOf(m_text));
    Notify(Property::Text);
    Fire(Change);
}

void ComboBox::UserType(const std::u16string& text)
{
    RequireReachable("type into");
    Parent().UserFocus(*this);
    // Emptying first makes the typed text replace the old one; each character then passes the key
    // handlers before it reaches TypeCharacter.
    UserEdit(u"");
    for (char16_t c : text)
        UserKey(0xFF, 0, c);
}

void ComboBox::TypeCharacter(char16_t c)
{
    if (m_style == ComboStyle::DropdownList)
        return;
    std::u16string text = m_text;
    // Backspace drops the last unit; other control characters leave the text equal, so UserEdit
    // fires no Change.
    if (c == 8) {
        if (!text.empty()) text.pop_back();
    } else if (c >= 0x20) {
        text += c;
    }
    UserEdit(std::move(text));
}

void ComboBox::Reset()
{
    ListControl::Reset();
    m_style = ComboStyle::DropdownCombo;
    m_text.clear();
    m_foreColor = kWindowTextColor;
}

} // namespace zm::forms
