// A form: a window of the add-in with its controls, loaded, shown and unloaded as the Parts'
// forms are. The form object outlives its loadings: its own members (public results such as
// m_bOK) keep their values, while the controls start from the design at every load.
//
// Order of events:
//   Load (explicit, by Show, or by touching a control or property): Design, then Form_Load.
//   Show: loads when needed, makes the window visible, Form_Activate; modal: returns once
//   the form is hidden or unloaded.
//   Unload: Form_QueryUnload(cancel, mode), then Form_Unload(cancel); either may cancel.
// A value set from code runs its control's event inside the assignment.
#pragma once

#include "platform/ui/forms/control.h"

#include <string>
#include <vector>

namespace zm::forms {

class FormObserver;

// Show styles.
constexpr int vbModeless = 0;
constexpr int vbModal = 1;
// Why a form unloads (QueryUnload's mode).
constexpr int vbFormControlMenu = 0;   // the close box
constexpr int vbFormCode = 1;          // Unload from code
// Border styles used by the dialogs.
enum class BorderStyle { Sizable, FixedDialog };
// Z-order requests of pub_BringFormToFront.
enum class WindowOrder { TopMost, NoTopMost, Top };

class Form {
public:
    explicit Form(std::u16string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::u16string& Name() const { return m_name; }

    void Load();
    // Unload from code (vbFormCode) or by the close box (vbFormControlMenu). False when the
    // form's QueryUnload or Unload cancelled.
    bool Unload(int unloadMode = vbFormCode);
    void Show(int style = vbModeless);
    void Hide();

    bool IsLoaded() const { return m_loaded; }
    bool IsVisible() const { return m_loaded && m_visible; }
    bool IsModal() const { return m_modalDepth > 0; }

    std::u16string Caption() const;
    void Caption(std::u16string value);
    // Client area in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // The window in twips, frame included; Left/Top on the screen.
    int Width() const;
    int Height() const;
    int Left() const;
    int Top() const;
    void Move(int left, int top);
    // The window's size in twips, frame included, set from code; the client area never goes
    // below nothing. Form_Resize follows, as for every change of size.
    void Resize(int width, int height);
    BorderStyle Border() const { return m_border; }
    bool ShowInTaskbar() const { return m_showInTaskbar; }
    const std::u16string& FontName() const { return m_fontName; }
    double FontSize() const { return m_fontSize; }

    // The screen in twips, as the current display reports it.
    static int ScreenWidth();
    static int ScreenHeight();

    // The buttons Enter and Esc press; nullptr for none.
    Control* DefaultButton() const;
    Control* CancelButton() const;
    Control* ActiveControl() const { return m_loaded ? m_activeControl : nullptr; }

    // Every control, in the order the form declared them.
    const std::vector<Control*>& Controls() const { return m_controls; }
    Control* Find(const std::u16string& name) const;
    // The controls that take the focus, in tab order.
    std::vector<Control*> TabOrder() const;

    void ZOrder(WindowOrder order);

    // What the user does to the window as a whole.
    void UserClose();                  // the close box
    void UserActivate();               // the window came to the front
    void UserResize(int clientWidth, int clientHeight);   // dragged the frame; twips
    void UserFocus(Control& control);  // clicked or tabbed into a control
    void UserTab(bool backwards = false);
    void UserPressEnter();
    void UserPressEscape();
    void UserAccessKey(char16_t letter);
    // Focus to the first reachable control after the tab index (a label's access key).
    void FocusAfter(int tabIndex);

    // The loaded forms of this thread, in loading order (the runtime's Forms collection).
    static std::vector<Form*> LoadedForms();

    // For the view.
    void Observe(FormObserver* observer) { m_observer = observer; }
    FormObserver* Observer() const { return m_observer; }

protected:
    // Sets the design: the form's caption, size and the controls' design properties.
    virtual void Design() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Each time the window's size changes (from code or by the user).
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) { (void)cancel; (void)unloadMode; }
    virtual void Form_Unload(int& cancel) { (void)cancel; }

    // Design-time settings, for Design().
    void ClientSize(int width, int height);
    void SetBorder(BorderStyle border, bool showInTaskbar);
    void Font(std::u16string name, double size);
    void SetDefaultButton(Control* button) { m_default = button; }
    void SetCancelButton(Control* button) { m_cancel = button; }
    // Centre the window on the screen at every load.
    void CentreOnScreen(bool value) { m_centre = value; }

private:
    friend class Control;
    void Register(Control& control);
    void Unregister(Control& control);
    void Changed(const Control& control, Property what) const;
    void FormChanged(Property what) const;
    void RunEvent(const std::function<void()>& handler);
    void MoveFocus(Control* to);
    void EnsureLoaded();
    void SetClientSize(int width, int height);
    int FrameWidth() const;
    int FrameHeight() const;

    std::u16string m_name;
    std::vector<Control*> m_controls;
    FormObserver* m_observer = nullptr;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_designing = false;
    bool m_visible = false;
    int m_modalDepth = 0;
    std::u16string m_caption;
    int m_clientWidth = 4800, m_clientHeight = 3600;
    int m_left = 0, m_top = 0;
    BorderStyle m_border = BorderStyle::Sizable;
    bool m_showInTaskbar = true;
    bool m_centre = false;
    std::u16string m_fontName = u"ＭＳ Ｐゴシック";   // the forms' design font
    double m_fontSize = 9;
    Control* m_default = nullptr;
    Control* m_cancel = nullptr;
    Control* m_activeControl = nullptr;
};

} // namespace zm::forms
