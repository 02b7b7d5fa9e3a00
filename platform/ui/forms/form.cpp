/*
 * Runs a form's life from loading through showing to unloading, and routes the user's focus moves,
 * keys and access letters to its controls. Reading or setting the caption, size or position first
 * passes through EnsureLoaded, so a form can come to life as a side effect of a property access.
 * State is updated before the observer, the display or the form's own handlers hear of it, so a
 * handler that calls back in sees the new values. Because handlers may hide, unload or refocus the
 * form, several methods check the state again after running one.
 */
#include "platform/ui/forms/form.h"

#include "platform/com/com_error.h"
#include "platform/ui/forms/form_display.h"
#include "platform/ui/forms/form_observer.h"
#include "platform/ui/forms/twips.h"

#include <algorithm>

namespace zm::forms {

namespace {

// The runtime's collection of loaded forms; forms live on the user-interface thread.
thread_local std::vector<Form*> t_loadedForms;

// The frame a fixed dialog border adds to the client area (3 pixels each side and a caption
// of 19 pixels at 96 dpi).
constexpr int kFrameWidthTwips = 6 * kTwipsPerPixelAt96;
// With 15 twips to a pixel at 96 dpi this is 25 * 15 = 375, and the width above is 6 * 15 = 90.
constexpr int kFrameHeightTwips = 25 * kTwipsPerPixelAt96;

constexpr HRESULT kFormShownModeless = MakeHresult(0x800A0000u + 400);

// Leaves the flag as it was however the scope ends.
class FlagScope {
public:
    // The old value is copied in the initialiser list, before the body overwrites the flag, so
    // nested scopes on one flag unwind correctly.
    FlagScope(bool& flag, bool value) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

Form::Form(std::u16string name) : m_name(std::move(name)) {}

// Form_QueryUnload and Form_Unload do not run on this path: the derived part of the object is
// already destroyed here, and nothing could cancel.
Form::~Form()
{
    // A form object that goes away is no longer loaded; its window goes with it.
    if (m_loaded) {
        std::erase(t_loadedForms, this);
        if (auto display = FormDisplay::Current())
            display->Unloaded(*this);
    }
}

void Form::Register(Control& control) { m_controls.push_back(&control); }
void Form::Unregister(Control& control) { std::erase(m_controls, &control); }

void Form::Changed(const Control& control, Property what) const
{
    // Changes made while Design runs are not reported, since m_loaded is still false then; a view
    // has to read the designed state itself.
    if (m_observer && m_loaded)
        m_observer->ControlChanged(control, what);
}

void Form::FormChanged(Property what) const
{
    if (m_observer && m_loaded)
        m_observer->FormChanged(*this, what);
}

void Form::RunEvent(const std::function<void()>& handler)
{
    // Calling an empty std::function would throw, and a handler nobody set is normal.
    if (handler)
        handler();
}

void Form::EnsureLoaded()
{
    // While a load is running this does nothing, so Design can set properties without starting a
    // second load.
    if (!m_loaded && !m_loading)
        Load();
}

void Form::Load()
{
    if (m_loaded || m_loading)
        return;
    // Held until Load returns or throws, so a nested Load from Design or Form_Load returns at
    // once.
    FlagScope loading(m_loading, true);
    m_activeControl = nullptr;
    m_visible = false;
    {
        FlagScope designing(m_designing, true);
        for (Control* c : m_controls)
            c->Reset();
        Design();
    }
    // Set before Form_Load, so the handler works on a loaded form: its property changes reach the
    // observer, and it may show or unload the form.
    m_loaded = true;
    t_loadedForms.push_back(this);
    // Needs the designed size and border. A sizable form with a 4800 twip client area is 4800 + 90
    // + 60 = 4950 wide; on a 15360 twip screen its left becomes (15360 - 4950) / 2 = 5205.
    if (m_centre)
        Move((ScreenWidth() - Width()) / 2, (ScreenHeight() - Height()) / 2);
    try {
        Form_Load();
    } catch (...) {
        // A load that failed leaves no half-loaded form behind.
        m_loaded = false;
        std::erase(t_loadedForms, this);
        throw;
    }
}

bool Form::Unload(int unloadMode)
{
    if (!m_loaded)
        return true;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel != 0)
        return false;
    // cancel is still 0 here, so Form_Unload has to set it itself to keep the form open.
    Form_Unload(cancel);
    if (cancel != 0)
        return false;
    if (!m_loaded)   // the handlers unloaded it themselves
        return true;
    // Cleared before the display is told, so a modal loop that tests IsVisible finds the form
    // gone.
    m_visible = false;
    m_loaded = false;
    m_activeControl = nullptr;
    std::erase(t_loadedForms, this);
    FormDisplay::Current()->Unloaded(*this);
    return true;
}

void Form::Show(int style)
{
    bool modal = style == vbModal;
    // A form already showing modally may be shown modally again; m_modalDepth counts the nested
    // showings.
    if (modal && IsVisible() && !IsModal())
        throw ComError(kFormShownModeless, u"Form already displayed; can't show modally", m_name);
    EnsureLoaded();
    if (!m_loaded)   // Form_Load unloaded it
        return;
    auto display = FormDisplay::Current();
    bool wasVisible = m_visible;
    m_visible = true;
    // A modal showing is announced even when the form was already visible, while a repeated
    // modeless Show only activates it again.
    if (!wasVisible || modal)
        display->Shown(*this, modal);
    Form_Activate();
    // Form_Activate may have set the focus itself, or hidden or unloaded the form; only a visible
    // form without a focused control gets the first reachable one in tab order.
    if (!m_activeControl && IsVisible()) {
        auto order = TabOrder();
        auto first = std::find_if(order.begin(), order.end(), [](Control* c) { return c->IsReachable(); });
        if (first != order.end())
            MoveFocus(*first);
    }
    if (!modal)
        return;
    ++m_modalDepth;
    // The destructor lowers the depth even when RunModal throws; otherwise IsModal would stay true
    // for good.
    struct Leave { int& depth; ~Leave() { --depth; } } leave{m_modalDepth};
    // Skipped when a handler has already hidden or unloaded the form, as there is nothing left to
    // wait for.
    if (IsVisible())
        display->RunModal(*this);
}

void Form::Hide()
{
    // Hiding an unloaded form therefore loads it, Form_Load included, and leaves it loaded but
    // unseen.
    EnsureLoaded();
    if (!m_visible)
        return;
    m_visible = false;
    FormDisplay::Current()->Hidden(*this);
}

std::u16string Form::Caption() const
{
    const_cast<Form*>(this)->EnsureLoaded();
    return m_caption;
}

void Form::Caption(std::u16string value)
{
    EnsureLoaded();
    m_caption = std::move(value);
    FormChanged(Property::Caption);
}

int Form::ScaleWidth() const { const_cast<Form*>(this)->EnsureLoaded(); return m_clientWidth; }
int Form::ScaleHeight() const { const_cast<Form*>(this)->EnsureLoaded(); return m_clientHeight; }

// A sizable border is a pixel wider each side, at 96 dpi rounded to 60 twips in all.
int Form::FrameWidth() const { return m_border == BorderStyle::FixedDialog ? kFrameWidthTwips : kFrameWidthTwips + 60; }
int Form::FrameHeight() const { return m_border == BorderStyle::FixedDialog ? kFrameHeightTwips : kFrameHeightTwips + 60; }

int Form::Width() const { return ScaleWidth() + FrameWidth(); }
int Form::Height() const { return ScaleHeight() + FrameHeight(); }

void Form::Resize(int width, int height)
{
    EnsureLoaded();
    SetClientSize(width - FrameWidth(), height - FrameHeight());
}

void Form::UserResize(int clientWidth, int clientHeight)
{
    if (IsVisible())
        SetClientSize(clientWidth, clientHeight);
}

void Form::SetClientSize(int width, int height)
{
    // Resize(100, 300) on a fixed dialog asks for a client area of 100 - 90 = 10 by 300 - 375 =
    // -75, which becomes 10 by 0.
    width = std::max(0, width);
    height = std::max(0, height);
    // An unchanged size raises no Form_Resize, which also ends the recursion when that handler
    // sets the size it already has.
    if (width == m_clientWidth && height == m_clientHeight)
        return;
    m_clientWidth = width;
    m_clientHeight = height;
    FormChanged(Property::Geometry);
    Form_Resize();
}

int Form::Left() const { const_cast<Form*>(this)->EnsureLoaded(); return m_left; }
int Form::Top() const { const_cast<Form*>(this)->EnsureLoaded(); return m_top; }

void Form::Move(int left, int top)
{
    EnsureLoaded();
    m_left = left;
    m_top = top;
    FormChanged(Property::Geometry);
}

int Form::ScreenWidth()
{
    auto d = FormDisplay::Current();
    return PixelsToTwips(d->ScreenWidthPixels(), d->Dpi());
}

int Form::ScreenHeight()
{
    auto d = FormDisplay::Current();
    return PixelsToTwips(d->ScreenHeightPixels(), d->Dpi());
}

void Form::ClientSize(int width, int height)
{
    // Written directly, without SetClientSize, so the design size causes neither a notification
    // nor Form_Resize.
    m_clientWidth = width;
    m_clientHeight = height;
}

void Form::SetBorder(BorderStyle border, bool showInTaskbar)
{
    m_border = border;
    m_showInTaskbar = showInTaskbar;
}

void Form::Font(std::u16string name, double size)
{
    m_fontName = std::move(name);
    m_fontSize = size;
}

Control* Form::DefaultButton() const { return m_default; }
Control* Form::CancelButton() const { return m_cancel; }

Control* Form::Find(const std::u16string& name) const
{
    for (Control* c : m_controls)
        if (c->Name() == name)
            return c;
    return nullptr;
}

std::vector<Control*> Form::TabOrder() const
{
    std::vector<Control*> order;
    for (Control* c : m_controls)
        if (c->CanTakeFocus())
            order.push_back(c);
    // The sort is stable, so controls with equal tab indexes keep the order in which they were
    // declared.
    std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    return order;
}

void Form::ZOrder(WindowOrder order)
{
    EnsureLoaded();
    FormDisplay::Current()->ZOrder(*this, order);
}

void Form::MoveFocus(Control* to)
{
    if (to == m_activeControl)
        return;
    Control* from = m_activeControl;
    // Moved before LostFocus runs, so that handler sees the new active control and may send the
    // focus elsewhere.
    m_activeControl = to;
    if (from && from->LostFocus)
        RunEvent(from->LostFocus);
    // If LostFocus moved the focus again, that inner call has already finished the job, and the
    // old target must not get GotFocus. The same check after GotFocus keeps a stale focus change
    // from the view.
    if (m_activeControl == to && to) {
        if (to->GotFocus)
            RunEvent(to->GotFocus);
        if (m_activeControl == to)
            Changed(*to, Property::Focus);
    }
}

void Form::UserClose()
{
    if (IsVisible())
        Unload(vbFormControlMenu);
}

void Form::UserActivate()
{
    if (IsVisible())
        Form_Activate();
}

void Form::UserFocus(Control& control)
{
    if (control.CanTakeFocus() && control.IsReachable())
        MoveFocus(&control);
}

void Form::UserTab(bool backwards)
{
    std::vector<Control*> order;
    for (Control* c : TabOrder())
        if (c->IsReachable())
            order.push_back(c);
    if (order.empty())
        return;
    auto at = std::find(order.begin(), order.end(), m_activeControl);
    std::size_t i = at == order.end() ? 0 : std::size_t(at - order.begin());
    std::size_t n = order.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with three
    // controls, going back from index 0 gives (0 + 3 - 1) % 3 = 2. When the active control is not
    // in the list, Tab starts at the first control and backwards at the last.
    std::size_t next = at == order.end() ? (backwards ? n - 1 : 0) : (backwards ? (i + n - 1) % n : (i + 1) % n);
    MoveFocus(order[next]);
}

void Form::UserPressEnter()
{
    // A reachable active control gets the key first, since Enter may mean something to it; the
    // default button is pressed directly only when there is no such control.
    if (m_activeControl && m_activeControl->IsReachable())
        m_activeControl->UserKey(vbKeyReturn, 0, u'\r');
    else if (m_default && m_default->IsReachable())
        m_default->UserClick();
}

void Form::UserPressEscape()
{
    if (m_activeControl && m_activeControl->IsReachable())
        m_activeControl->UserKey(vbKeyEscape, 0, 0x1B);
    else if (m_cancel && m_cancel->IsReachable())
        m_cancel->UserClick();
}

void Form::UserAccessKey(char16_t letter)
{
    // Only a to z are raised to upper case, to match what AccessKey returns; other characters are
    // compared as they come.
    if (letter >= u'a' && letter <= u'z')
        letter = char16_t(letter - u'a' + u'A');
    for (Control* c : m_controls) {
        // The first match in declaration order wins, and an unreachable control does not block a
        // later one with the same letter.
        if (c->AccessKey() == letter && c->IsReachable()) {
            c->UserAccessKey();
            return;
        }
    }
}

void Form::FocusAfter(int tabIndex)
{
    for (Control* c : TabOrder()) {
        // Strictly greater, with no wrap to the start: when nothing reachable follows, the focus
        // stays where it is.
        if (c->TabIndex() > tabIndex && c->IsReachable()) {
            MoveFocus(c);
            return;
        }
    }
}

// Returns a copy, so a caller can unload forms while looping over the result.
std::vector<Form*> Form::LoadedForms() { return t_loadedForms; }

} // namespace zm::forms
