/*
 * Plays the user for forms that have no window. Showing, hiding, unloading and z-order calls are
 * appended to one event list in the order they arrive, while a modal showing takes a matching
 * script from the queue and runs it on the form. Scripts act through static helpers that look a
 * control up by name, check its kind where a special action needs it, and call its user entry
 * point. A wrong name or kind throws std::logic_error.
 */
#include "platform/ui/forms/scripted_user.h"

#include "platform/text/utf.h"
#include "platform/ui/forms/check_box.h"
#include "platform/ui/forms/combo_box.h"
#include "platform/ui/forms/list_control.h"
#include "platform/ui/forms/slider.h"
#include "platform/ui/forms/tab_strip.h"
#include "platform/ui/forms/text_box.h"

#include <stdexcept>

namespace zm::forms {

namespace {

template <class T>
T& As(Control& c, ControlKind kind, const char* what)
{
    // The static_cast below checks nothing itself, so the kind must be compared first.
    if (c.Kind() != kind)
        throw std::logic_error("\"" + zm::text::ToUtf8(c.Name()) + "\" is no " + what + ".");
    return static_cast<T&>(c);
}

ListControl& AsList(Control& c)
{
    // Both kinds share ListControl, so one cast serves either.
    if (c.Kind() != ControlKind::ComboBox && c.Kind() != ControlKind::ListBox)
        throw std::logic_error("\"" + zm::text::ToUtf8(c.Name()) + "\" is no combo box or list box.");
    return static_cast<ListControl&>(c);
}

} // namespace

void ScriptedUser::OnModal(std::u16string form, Script script) { m_scripts.emplace_back(std::move(form), std::move(script)); }

void ScriptedUser::Shown(Form& form, bool modal) { m_events.push_back({form.Name(), modal ? "shown modal" : "shown"}); }
void ScriptedUser::Hidden(Form& form) { m_events.push_back({form.Name(), "hidden"}); }
void ScriptedUser::Unloaded(Form& form) { m_events.push_back({form.Name(), "unloaded"}); }

void ScriptedUser::ZOrder(Form& form, WindowOrder order)
{
    const char* what = order == WindowOrder::TopMost ? "topmost" : order == WindowOrder::NoTopMost ? "notopmost" : "top";
    m_events.push_back({form.Name(), what});
}

void ScriptedUser::RunModal(Form& form)
{
    for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
        // The first match in queue order wins, and an empty name matches every form: with ""
        // queued before "B", showing B runs the "" script.
        if (!it->first.empty() && it->first != form.Name())
            continue;
        // Taken out of the queue before it runs: the script may show another modal form or queue
        // more scripts, which would use or change m_scripts. The iterator is not touched after the
        // erase.
        Script script = std::move(it->second);
        m_scripts.erase(it);
        script(form);
        break;
    }
    // A script that hid or unloaded the form has answered it.
    if (!form.IsVisible())
        return;
    m_unanswered.push_back(form.Name());
    form.Unload(vbFormControlMenu);
    // If the form is still visible after the unload, it is hidden, so the modal run ends either
    // way.
    if (form.IsVisible())
        form.Hide();
}

Control& ScriptedUser::Named(const Form& form, const std::u16string& control)
{
    Control* c = form.Find(control);
    if (!c)
        throw std::logic_error("The form \"" + zm::text::ToUtf8(form.Name()) + "\" has no control \"" +
                               zm::text::ToUtf8(control) + "\".");
    return *c;
}

void ScriptedUser::Click(Form& form, const std::u16string& control) { Named(form, control).UserClick(); }

void ScriptedUser::Tick(Form& form, const std::u16string& checkBox, bool ticked)
{
    auto& box = As<CheckBox>(Named(form, checkBox), ControlKind::CheckBox, "check box");
    // Clicks only when the state differs, so ticking a ticked box fires nothing. Any value other
    // than vbChecked counts as not ticked.
    if ((box.Value() == vbChecked) != ticked)
        box.UserClick();
}

void ScriptedUser::Type(Form& form, const std::u16string& control, const std::u16string& text)
{
    // A combo box takes typed text too, but is not a TextBox, so it is told apart before the cast.
    Control& c = Named(form, control);
    if (c.Kind() == ControlKind::ComboBox)
        static_cast<ComboBox&>(c).UserType(text);
    else
        As<TextBox>(c, ControlKind::TextBox, "text box").UserType(text);
}

void ScriptedUser::Choose(Form& form, const std::u16string& list, const std::u16string& item)
{
    AsList(Named(form, list)).UserChoose(item);
}

void ScriptedUser::Choose(Form& form, const std::u16string& list, int index) { AsList(Named(form, list)).UserChoose(index); }

void ScriptedUser::MoveSlider(Form& form, const std::u16string& slider, int value)
{
    As<Slider>(Named(form, slider), ControlKind::Slider, "slider").UserMove(value);
}

void ScriptedUser::SelectTab(Form& form, const std::u16string& tabs, int index)
{
    As<TabStrip>(Named(form, tabs), ControlKind::TabStrip, "tab control").UserSelect(index);
}

void ScriptedUser::PressKey(Form& form, const std::u16string& control, int keyCode, int shift)
{
    // Only Enter and Escape carry a character here (13 and 27); other keys pass 0.
    char16_t ascii = keyCode == vbKeyReturn ? u'\r' : keyCode == vbKeyEscape ? char16_t(0x1B) : 0;
    Named(form, control).UserKey(keyCode, shift, ascii);
}

} // namespace zm::forms
