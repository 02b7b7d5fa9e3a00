// A control of a form: name, kind, place in twips, enabling, visibility, tab order, and the
// events the form's code handles. Controls live as long as their form object; their state
// exists only while the form is loaded: touching a property of an unloaded form's control
// loads the form first (hidden), and every load starts from the form's design.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zm::forms {

class Form;

enum class ControlKind {
    Label, TextBox, CheckBox, OptionButton, CommandButton, ComboBox, ListBox, ListView,
    Slider, Frame, TabStrip, PictureBox, Image, Line,
};

// What changed, for the view.
enum class Property {
    Caption, Text, Value, Enabled, Visible, Geometry, List, ListIndex, Picture, Columns, Tabs, Range, Focus,
    ZOrder, Colors,
};

// The system colours controls with colours start with: window text on the window background
// (a colour is RGB as 0x00BBGGRR, or a system colour with the high bit).
constexpr std::uint32_t kWindowTextColor = 0x80000008u;
constexpr std::uint32_t kWindowBackgroundColor = 0x80000005u;

// Key codes the runtime itself acts on (the automation vbKey constants).
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyEscape = 27;
// Shift state bits of KeyDown.
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

class Control {
public:
    Control(Form& form, ControlKind kind, std::u16string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::u16string& Name() const { return m_name; }
    ControlKind Kind() const { return m_kind; }
    Form& Parent() const { return m_form; }

    // Place in twips, relative to the container (the form's client area, a frame or a tab control).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top, int width, int height);

    bool Enabled() const;
    void Enabled(bool value);
    bool Visible() const;
    void Visible(bool value);
    int TabIndex() const;
    void TabIndex(int value);
    bool TabStop() const;
    void TabStop(bool value);

    // The frame or tab control holding this one (nullptr: the form); page is the tab a control
    // of a tab control sits on.
    Control* Container() const;
    int ContainerPage() const;
    void Container(Control* container, int page = -1);

    // Whether the user can put the focus here (labels, frames, lines and pictures never take it).
    bool CanTakeFocus() const;
    // Enabled and visible here and in every container, the tab page included.
    bool IsReachable() const;
    // The caption's "&" letter, upper-cased; 0 when it has none.
    char16_t AccessKey() const;
    // Gives this control the focus (invalid procedure call, 5, when it cannot take it).
    void SetFocus();

    // Handlers, set by the form's code; a missing handler is no error.
    std::function<void()> Click;
    std::function<void()> Change;
    std::function<void()> Scroll;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;

    // What the user does, from the view or the scripted user: the events follow as a user's
    // would. A control that is not reachable refuses (a user cannot act on it).
    virtual void UserClick();
    // Alt and the access key: the control's own action (a label passes the focus on).
    virtual void UserAccessKey();
    // A key going down with the focus here; keyAscii of a character typed (0 for none).
    void UserKey(int keyCode, int shift, char16_t keyAscii = 0);
    // The two halves of UserKey, for a view whose widgets edit their text themselves:
    // KeyDown and what Tab, Enter and Esc do (true: the key was used up), then KeyPress
    // (the character the handler leaves, 0 when it cancelled the key).
    bool UserKeyDown(int keyCode, int shift);
    int UserKeyPress(int keyAscii);

    // Back to the class's initial state: the form is about to be designed anew.
    virtual void Reset();

    // The caption ("&" marks included) of a control that has one, else empty; for the view,
    // the accelerators and the scripted user.
    virtual std::u16string CaptionText() const { return {}; }

protected:
    // Loads the form when it is not loaded (the form's design and load steps run first).
    void Touch() const;
    void Notify(Property what) const;
    // Runs a handler as an event of this form.
    void Fire(const std::function<void()>& handler) const;
    // Throws unless the user can act on the control now.
    void RequireReachable(const char* action) const;
    // A typed character; overridden by controls that take text.
    virtual void TypeCharacter(char16_t) {}
    // Whether Enter is a line break here rather than the default button's key.
    virtual bool AcceptsReturn() const { return false; }

private:
    Form& m_form;
    ControlKind m_kind;
    std::u16string m_name;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_enabled = true;
    bool m_visible = true;
    int m_tabIndex = 0;
    bool m_tabStop = true;
    Control* m_container = nullptr;
    int m_containerPage = -1;
};

// The automation error "Invalid property value" (380), raised for a value a property refuses.
[[noreturn]] void RaiseInvalidPropertyValue(const std::u16string& source);

} // namespace zm::forms
