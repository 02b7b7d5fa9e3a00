// Where forms appear: the port between the form models and a window system. The current
// display is headless (no windows; modal forms answered at once, see headless_display.h)
// unless a window layer or a test (the scripted user) puts another in its place.
#pragma once

#include <memory>

namespace zm::forms {

class Form;
enum class WindowOrder;

class FormDisplay {
public:
    virtual ~FormDisplay() = default;
    // The form became visible; modal tells whether Show waits for it.
    virtual void Shown(Form& form, bool modal) = 0;
    // Runs until the form is hidden or unloaded (Show's nested loop). It must not return
    // while the form is still shown modally: a display that cannot wait closes the form.
    virtual void RunModal(Form& form) = 0;
    virtual void Hidden(Form& form) = 0;
    virtual void Unloaded(Form& form) = 0;
    virtual void ZOrder(Form& form, WindowOrder order) = 0;
    // The screen in pixels and its resolution.
    virtual int ScreenWidthPixels() const { return 1024; }
    virtual int ScreenHeightPixels() const { return 768; }
    virtual int Dpi() const { return 96; }

    static std::shared_ptr<FormDisplay> Current();
    static std::shared_ptr<FormDisplay> SetCurrent(std::shared_ptr<FormDisplay> display);
};

} // namespace zm::forms
