/*
 * Stands in for a window system by answering modal forms at once and writing a line about each to
 * a stream. RunModal lets AnswerButton choose a button from the configured answer, or the form's
 * default button when there is none, clicks it, and then closes or hides whatever is still visible
 * so that Show can return. Modeless forms are only reported and stay open.
 */
#include "platform/ui/forms/headless_display.h"

#include "platform/text/case_fold.h"
#include "platform/text/utf.h"
#include "platform/ui/forms/form.h"

#include <iostream>

namespace zm::forms {

namespace {

// The caption without its "&" marks.
std::u16string Plain(const std::u16string& caption)
{
    std::u16string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The character after a mark is copied as it is: "&OK" gives "OK", "A && B" gives "A & B",
        // and a lone "&" at the end stays.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

Control* ButtonCaptioned(const Form& form, std::initializer_list<const char16_t*> captions)
{
    for (Control* c : form.Controls()) {
        if (c->Kind() != ControlKind::CommandButton || !c->IsReachable())
            continue;
        std::u16string plain = zm::text::FoldCase(Plain(c->CaptionText()));
        // The "(" form accepts captions that carry their access key in brackets: "キャンセル(&C)"
        // becomes "キャンセル(C)" and matches "キャンセル", while "OKAY" does not match "OK".
        for (const char16_t* caption : captions)
            if (plain == zm::text::FoldCase(caption) || plain.starts_with(zm::text::FoldCase(caption) + u"("))
                return c;
    }
    return nullptr;
}

Control* Reachable(Control* c) { return c && c->IsReachable() ? c : nullptr; }

} // namespace

// The stream is held by pointer and not owned, so it must outlive the display.
HeadlessDisplay::HeadlessDisplay(std::optional<zm::ui::MsgBoxResult> answer, std::ostream* out)
    : m_answer(answer), m_out(out ? out : &std::cerr)
{
}

Control* HeadlessDisplay::AnswerButton(const Form& form, std::optional<zm::ui::MsgBoxResult> answer)
{
    using R = zm::ui::MsgBoxResult;
    if (!answer)
        return Reachable(form.DefaultButton());
    switch (*answer) {
    case R::OK:
        if (Control* c = ButtonCaptioned(form, {u"OK"})) return c;
        return Reachable(form.DefaultButton());
    case R::Cancel:
        // The form's own cancel button wins whatever its caption says; captions are searched only
        // when it is missing or unreachable.
        if (Control* c = Reachable(form.CancelButton())) return c;
        return ButtonCaptioned(form, {u"キャンセル", u"Cancel"});
    // From here on there is no fallback: without a matching button the result is nullptr, and
    // RunModal uses the close box.
    case R::Yes: return ButtonCaptioned(form, {u"はい", u"Yes"});
    case R::No: return ButtonCaptioned(form, {u"いいえ", u"No"});
    case R::Abort: return ButtonCaptioned(form, {u"中止", u"Abort"});
    case R::Retry: return ButtonCaptioned(form, {u"再試行", u"Retry"});
    case R::Ignore: return ButtonCaptioned(form, {u"無視", u"Ignore"});
    }
    return nullptr;
}

void HeadlessDisplay::Shown(Form& form, bool modal)
{
    if (!modal)
        *m_out << "[window] " << zm::text::ToUtf8(form.Caption()) << ": no window system, it stays open unseen\n";
}

void HeadlessDisplay::RunModal(Form& form)
{
    Control* button = AnswerButton(form, m_answer);
    *m_out << "[dialog] " << zm::text::ToUtf8(form.Caption()) << ": no window system, answered ";
    if (button)
        *m_out << "with its button \"" << zm::text::ToUtf8(Plain(button->CaptionText())) << "\"";
    else
        *m_out << "by its close box";
    *m_out << (m_answer ? " (--answer)" : " (its default; --answer ok or cancel chooses)") << "\n" << std::flush;
    if (button)
        button->UserClick();
    // A form that stays open after its button is closed as by the close box; one that refuses
    // even that is hidden, which ends the modal showing: nothing may wait for a user here.
    if (form.IsVisible())
        form.Unload(vbFormControlMenu);
    // Unload can be cancelled by the form's handlers, but Hide asks none of them.
    if (form.IsVisible())
        form.Hide();
}

} // namespace zm::forms
