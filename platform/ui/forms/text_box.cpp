/*
 * Changes the text in three ways: assignment from code, a whole edit by the user, and single keys.
 * Each stores the text before Notify and Change, so handlers read the new text. Locked stops the
 * user's changes, not those from code.
 */
#include "platform/ui/forms/text_box.h"

namespace zm::forms {

void TextBox::Text(std::u16string value)
{
    Touch();
    if (value == m_text)
        return;
    m_text = std::move(value);
    Notify(Property::Text);
    Fire(Change);
}

void TextBox::UserEdit(std::u16string text)
{
    RequireReachable("edit");
    if (m_locked || text == m_text)
        return;
    m_text = std::move(text);
    Notify(Property::Text);
    Fire(Change);
}

void TextBox::UserType(const std::u16string& text)
{
    RequireReachable("type into");
    // A locked box still takes the focus; only the typing is dropped.
    Parent().UserFocus(*this);
    if (m_locked)
        return;
    UserEdit(u"");   // the typing replaces what was selected: all of it
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A pair counts as one key, and the extra step skips its second half: "a\r\nb" sends a,
        // Enter, b.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            UserKey(vbKeyReturn, 0, u'\r');
            ++i;
        } else {
            UserKey(0xFF, 0, text[i]);   // a character key; KeyDown sees no particular code
        }
    }
}

bool TextBox::AcceptsReturn() const { return m_multiLine; }

void TextBox::TypeCharacter(char16_t c)
{
    if (m_locked)
        return;
    if (c == u'\r') {
        // Enter adds nothing to a single-line box and fires no Change.
        if (!m_multiLine)
            return;
        m_text += u"\r\n";
    } else if (c == 8) {   // backspace
        if (!m_text.empty())
            m_text.pop_back();
    } else {
        m_text += c;
    }
    Notify(Property::Text);
    Fire(Change);
}

void TextBox::Reset()
{
    Control::Reset();
    m_text.clear();
    m_multiLine = false;
    m_locked = false;
    m_passwordChar = 0;
    m_alignment = Alignment::LeftJustify;
}

} // namespace zm::forms
