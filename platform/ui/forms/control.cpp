/*
 * Holds the state and input behaviour that the form's controls share. Property accessors first
 * make sure the form is loaded, and most setters then report the change to it. The User methods
 * play the part of a person at the screen: they demand a reachable control, move the focus where
 * the control takes it, and run the handlers through the form. A key goes through UserKeyDown,
 * then UserKeyPress, then TypeCharacter, and any stage can end the journey.
 */
#include "platform/ui/forms/control.h"

#include "platform/com/com_error.h"
#include "platform/text/utf.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/tab_strip.h"

#include <stdexcept>

namespace zm::forms {

namespace {

// Automation errors carry their number in the low word: 380 is 0x17C, giving 0x800A017C.
constexpr HRESULT kInvalidPropertyValue = MakeHresult(0x800A0000u + 380);
constexpr HRESULT kInvalidProcedureCall = MakeHresult(0x800A0000u + 5);

} // namespace

void RaiseInvalidPropertyValue(const std::u16string& source)
{
    throw ComError(kInvalidPropertyValue, u"Invalid property value", source);
}

namespace {

// Labels, frames, lines and pictures are passed over by the Tab key.
bool TakesTabStop(ControlKind kind)
{
    // This decides both the initial TabStop and CanTakeFocus, so setting TabStop to True on a
    // label still does not let it take the focus.
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::Line:
    case ControlKind::Image:
    case ControlKind::PictureBox:
        return false;
    default:
        return true;
    }
}

} // namespace

// The form is held by reference and is called again by the destructor, so it must outlive the
// control.
Control::Control(Form& form, ControlKind kind, std::u16string name)
    : m_form(form), m_kind(kind), m_name(std::move(name)), m_tabStop(TakesTabStop(kind))
{
    m_form.Register(*this);
}

Control::~Control() { m_form.Unregister(*this); }

void Control::Touch() const { m_form.EnsureLoaded(); }
void Control::Notify(Property what) const { m_form.Changed(*this, what); }

void Control::Fire(const std::function<void()>& handler) const
{
    // The design sets values without events, as the controls' stored state does.
    if (!m_form.m_designing)
        m_form.RunEvent(handler);
}

int Control::Left() const { Touch(); return m_left; }
int Control::Top() const { Touch(); return m_top; }
int Control::Width() const { Touch(); return m_width; }
int Control::Height() const { Touch(); return m_height; }

void Control::Move(int left, int top, int width, int height)
{
    Touch();
    // Checked before anything is assigned, so a refused size leaves the old geometry whole.
    // Negative positions are allowed.
    if (width < 0 || height < 0)
        RaiseInvalidPropertyValue(m_name);
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    Notify(Property::Geometry);
}

bool Control::Enabled() const { Touch(); return m_enabled; }
void Control::Enabled(bool value)
{
    Touch();
    // Setting the same value again ends here, without a notification.
    if (m_enabled == value) return;
    m_enabled = value;
    Notify(Property::Enabled);
}

bool Control::Visible() const { Touch(); return m_visible; }
void Control::Visible(bool value)
{
    Touch();
    if (m_visible == value) return;
    m_visible = value;
    Notify(Property::Visible);
}

int Control::TabIndex() const { Touch(); return m_tabIndex; }
void Control::TabIndex(int value) { Touch(); m_tabIndex = value; }
bool Control::TabStop() const { Touch(); return m_tabStop; }
void Control::TabStop(bool value) { Touch(); m_tabStop = value; }

Control* Control::Container() const { return m_container; }
int Control::ContainerPage() const { return m_containerPage; }
void Control::Container(Control* container, int page)
{
    m_container = container;
    m_containerPage = page;
    Notify(Property::Geometry);
}

bool Control::CanTakeFocus() const { return TakesTabStop(m_kind) && m_tabStop; }

bool Control::IsReachable() const
{
    // Reads the fields rather than the accessors, so that asking about an unshown form does not
    // load it here.
    if (!m_form.IsVisible() || !m_enabled || !m_visible)
        return false;
    if (!m_container)
        return true;
    // A negative page ties the control to no tab; otherwise it is reachable only while the strip
    // shows its page.
    if (m_containerPage >= 0 && m_container->Kind() == ControlKind::TabStrip &&
        static_cast<const TabStrip*>(m_container)->Tab() != m_containerPage)
        return false;
    // Climbs through the containers: one hidden or disabled ancestor makes everything inside it
    // unreachable.
    return m_container->IsReachable();
}

char16_t Control::AccessKey() const
{
    std::u16string caption = CaptionText();
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        char16_t c = caption[i + 1];
        // A doubled ampersand stands for a literal one and both are skipped: "A&&B &copy" gives C.
        // A single one at the very end is ignored.
        if (c == u'&') { ++i; continue; }
        return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
    }
    return 0;
}

void Control::SetFocus()
{
    Touch();
    if (!CanTakeFocus() || !IsReachable())
        throw ComError(kInvalidProcedureCall, u"Invalid procedure call or argument", m_name);
    m_form.MoveFocus(this);
}

void Control::RequireReachable(const char* action) const
{
    // Failure is a logic_error, not the ComError that SetFocus throws: it reports an impossible
    // user action, not an automation error.
    if (IsReachable())
        return;
    std::string why = !m_form.IsVisible() ? "its form is not shown" : !m_enabled ? "it is disabled" : "it is not visible";
    throw std::logic_error("The user cannot " + std::string(action) + " \"" + zm::text::ToUtf8(m_name) + "\" of \"" +
                           zm::text::ToUtf8(m_form.Name()) + "\": " + why + ".");
}

void Control::UserClick()
{
    RequireReachable("click");
    if (CanTakeFocus())
        m_form.MoveFocus(this);
    Fire(Click);
}

void Control::UserAccessKey()
{
    RequireReachable("reach");
    if (CanTakeFocus())
        m_form.MoveFocus(this);
}

void Control::UserKey(int keyCode, int shift, char16_t keyAscii)
{
    // True from UserKeyDown means the key is used up, so neither KeyPress nor typing follows.
    if (UserKeyDown(keyCode, shift) || keyAscii == 0)
        return;
    if (int ascii = UserKeyPress(keyAscii))
        TypeCharacter(char16_t(ascii));
}

bool Control::UserKeyDown(int keyCode, int shift)
{
    RequireReachable("type into");
    if (CanTakeFocus())
        m_form.MoveFocus(this);
    // The handler runs before the switch, which therefore sees keyCode as the handler left it; 0
    // ends the key's handling.
    if (KeyDown)
        m_form.RunEvent([&] { KeyDown(keyCode, shift); });
    switch (keyCode) {
    case 0:
        return true;
    case vbKeyTab:
        m_form.UserTab((shift & vbShiftMask) != 0);
        return true;
    // Escape is used up even when there is no reachable cancel button.
    case vbKeyEscape:
        // The cancel and default buttons are pressed where the focus is; it stays there.
        if (Control* cancel = m_form.CancelButton(); cancel && cancel->IsReachable())
            cancel->Fire(cancel->Click);
        return true;
    case vbKeyReturn:
        if (m_kind == ControlKind::CommandButton) {
            UserClick();
            return true;
        }
        // Returning false passes Enter on to KeyPress and TypeCharacter, so a control that accepts
        // it keeps it from the default button.
        if (AcceptsReturn())
            return false;
        if (Control* def = m_form.DefaultButton(); def && def->IsReachable())
            def->Fire(def->Click);
        return true;
    default:
        return false;
    }
}

int Control::UserKeyPress(int keyAscii)
{
    if (keyAscii != 0 && KeyPress)
        m_form.RunEvent([&] { KeyPress(keyAscii); });
    // Returned after the handler has run, because UserKey types the character this gives back; 0
    // types nothing.
    return keyAscii;
}

void Control::Reset()
{
    // Writes the fields directly, so nothing is loaded or notified. The container and its page
    // stay as they were.
    m_left = m_top = m_width = m_height = 0;
    m_enabled = true;
    m_visible = true;
    m_tabIndex = 0;
    m_tabStop = TakesTabStop(m_kind);
}

} // namespace zm::forms
