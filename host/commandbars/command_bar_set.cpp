// The COM views of the host's command bars, and the built-in bars of each host.
#include "host/commandbars/command_bar_set.h"

#include "host/commandbars/command_bar_button.h"
#include "host/commandbars/command_bar_combo_box.h"
#include "host/commandbars/command_bar_popup.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "platform/com/com_error.h"
#include "platform/system/environment.h"
#include "platform/text/utf.h"
#include "platform/ui/clipboard_port.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace zm::host {

namespace {

using SetPtr = std::shared_ptr<CommandBarSet>;

// Exposes the bars and controls of a set as COM objects and builds the bars a host starts with.
// CommandBars() gives the entry view; from it callers reach bars, their control collections and
// single controls. The views share ownership of the set and of the BarData or ControlData behind
// them, so a change made through one view shows in another view of the same object. Deleting marks
// the data object, and Live in a view still held then raises kErrObjectDeleted. Searches by tag or
// menu path return the same kind of views, and Execute on a control calls the event sinks
// connected to it.
[[noreturn]] void Raise(HRESULT hr, const std::u16string& what) { throw ComError(hr, what, u"CommandBars"); }

// Goes through long long so that 32-bit values and counters share one helper for error texts and
// bar names.
std::u16string Decimal(long long n) { return zm::text::FromUtf8(std::to_string(n)); }

// A caption as a menu path names it: without the "&" accelerator marks and without
// an accelerator suffix "(&S)" ("スタンプ(&S)" and "プロパティ(&P)..." read "スタンプ" and
// "プロパティ..."), so a path works with either form.
std::u16string WithoutAccelerators(std::u16string caption)
{
    // Trailing dots are stepped over first because the accelerator suffix sits before them. For
    // "Save(&S)..." the size is 11, tail stops at 8, and the four characters from index 4 are
    // erased, which leaves "Save...".
    std::size_t tail = caption.size();
    while (tail > 0 && (caption[tail - 1] == u'.' || caption[tail - 1] == u'\u2026'))
        --tail;
    // The third test keeps "(&&)" out: there the "&&" is a literal ampersand and not an
    // accelerator, so the text stays and the loop below turns it into "(&)". The test for four
    // characters comes first because the indexes would otherwise wrap below zero.
    if (tail >= 4 && caption[tail - 4] == u'(' && caption[tail - 3] == u'&' && caption[tail - 2] != u'&' &&
        caption[tail - 1] == u')')
        caption.erase(tail - 4, 4);
    std::u16string r;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A single "&" before another character is dropped, so "&Tools" becomes "Tools". An "&" at
        // the very end has nothing to mark and is kept by the append below.
        if (caption[i] == u'&' && i + 1 < caption.size() && caption[i + 1] != u'&')
            continue;
        // Steps over the first "&" of a pair so that the second is appended and its successor is
        // read as plain text: "R&&D" becomes "R&D".
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;   // "&&" is a literal ampersand
        r += caption[i];
    }
    return r;
}

// Declared ahead because the view classes below create each other's views: a control returns its
// parent bar, and a bar returns its controls.
ComPtr<ICommandBarControl> MakeControlView(const SetPtr& set, const ControlPtr& control);
ComPtr<ICommandBar> MakeBarView(const SetPtr& set, const BarPtr& bar);

// The width reported while a control has none of its own. It is computed at the time of reading
// and not stored, so the saved file keeps 0 for such a control.
std::int32_t DefaultWidth(std::int32_t type) { return type == msoControlComboBox ? 100 : 23; }

// A view of one control or bar of the set: every member enters the set, then finds its
// object still there (Live) before it reads or writes it.
template <typename Interface, typename Data>
class LiveView : public HostObject<Interface> {
protected:
    explicit LiveView(SetPtr set) : m_set(std::move(set)) {}

    // The object; raises kErrObjectDeleted when it was deleted.
    virtual Data& Live() = 0;

    // A member that only reads or writes one field.
    template <typename T>
    T Get(std::string_view member, T Data::*field)
    {
        // Enter comes before Live, so a call is recorded even when the object turns out to be
        // deleted.
        m_set->Enter(member);
        return Live().*field;
    }
    // std::type_identity_t keeps the value out of template deduction: T comes from the field
    // pointer alone, and the value converts to it.
    template <typename T>
    void Put(std::string_view member, T Data::*field, std::type_identity_t<T> value)
    {
        // Enter can raise an injected failure. Because it runs before the assignment, the field
        // then keeps its old value.
        m_set->Enter(member);
        Live().*field = std::move(value);
    }

    SetPtr m_set;
};

template <typename Interface>
class ControlViewBase : public LiveView<Interface, ControlData> {
public:
    ControlViewBase(SetPtr set, ControlPtr control)
        : LiveView<Interface, ControlData>(std::move(set)), m_control(std::move(control))
    {
    }

    // Reads the type without Enter or Live, so it leaves no record and still answers for a deleted
    // control. The default branch means a popup, since ControlsView::Add and the file loader
    // refuse types other than the three.
    std::u16string TypeName() override
    {
        switch (m_control->type) {
        case msoControlButton: return u"CommandBarButton";
        case msoControlComboBox: return u"CommandBarComboBox";
        default: return u"CommandBarPopup";
        }
    }
    std::int32_t Type() override { return Get("CommandBarControl.Type", &ControlData::type); }
    bool BeginGroup() override { return Get("CommandBarControl.BeginGroup", &ControlData::beginGroup); }
    void SetBeginGroup(bool value) override { Put("CommandBarControl.SetBeginGroup", &ControlData::beginGroup, value); }
    std::u16string Caption() override { return Get("CommandBarControl.Caption", &ControlData::caption); }
    void SetCaption(const std::u16string& caption) override
    {
        Put("CommandBarControl.SetCaption", &ControlData::caption, caption);
    }
    std::u16string Tag() override { return Get("CommandBarControl.Tag", &ControlData::tag); }
    void SetTag(const std::u16string& tag) override { Put("CommandBarControl.SetTag", &ControlData::tag, tag); }
    std::int32_t Width() override
    {
        m_set->Enter("CommandBarControl.Width");
        ControlData& c = Live();
        // A stored 0 means "no width set", so a new button reads as 23 and a combo box as 100
        // unless the control data carries a positive width.
        return c.width > 0 ? c.width : DefaultWidth(c.type);
    }
    void SetWidth(std::int32_t pixels) override
    {
        m_set->Enter("CommandBarControl.SetWidth");
        // A negative width is stored as 0, which Width reads as unset: after SetWidth(-5) a button
        // reports 23 again, not -5.
        Live().width = std::max(0, pixels);
    }
    std::u16string OnAction() override { return Get("CommandBarControl.OnAction", &ControlData::onAction); }
    void SetOnAction(const std::u16string& action) override
    {
        Put("CommandBarControl.SetOnAction", &ControlData::onAction, action);
    }
    bool Enabled() override { return Get("CommandBarControl.Enabled", &ControlData::enabled); }
    void SetEnabled(bool value) override { Put("CommandBarControl.SetEnabled", &ControlData::enabled, value); }
    std::u16string Parameter() override { return Get("CommandBarControl.Parameter", &ControlData::parameter); }
    void SetParameter(const std::u16string& value) override
    {
        Put("CommandBarControl.SetParameter", &ControlData::parameter, value);
    }
    ComPtr<ICommandBar> Parent() override
    {
        m_set->Enter("CommandBarControl.Parent");
        // Called for its check alone. Once it returns, the control is neither deleted nor
        // orphaned, so the parent can be locked below.
        Live();
        return MakeBarView(m_set, m_control->parent.lock());
    }
    // Takes the control off its bar and marks it deleted. The data object lives on while views
    // hold it, and the mark is what makes those views raise instead of editing a control that is
    // no longer shown.
    void Delete() override
    {
        m_set->Enter("CommandBarControl.Delete");
        Live();
        auto bar = m_control->parent.lock();
        std::erase(bar->controls, m_control);
        m_control->deleted = true;
        // Lets go of the add-in's sinks now rather than when the last view of the control is
        // released. A Fire in progress works on its own copy of the map and is not disturbed.
        m_control->clickSinks.clear();
        m_control->changeSinks.clear();
        // The item bar of a popup goes with it, and the controls directly on that bar then fail
        // through the parent check in Live. A built-in bar such as "Tools" is shared with the list
        // of bars and must outlive a menu entry that opens it.
        if (m_control->popupBar && !m_control->popupBar->builtin)
            m_control->popupBar->deleted = true;
    }
    void Execute() override
    {
        m_set->Enter("CommandBarControl.Execute");
        ControlData& c = Live();
        // Running a disabled control is not an error: the call returns and no sink hears of it.
        if (!c.enabled)
            return;
        Fire();
    }

protected:
    // Button and combo box views override this to call their sinks. A popup has none, so executing
    // it does nothing beyond the checks.
    virtual void Fire() {}

    using LiveView<Interface, ControlData>::m_set;
    using LiveView<Interface, ControlData>::Get;
    using LiveView<Interface, ControlData>::Put;

    // The parent is held weakly, since the bar already owns its controls and a strong pointer back
    // would keep both alive forever. A control therefore counts as deleted in three cases: it is
    // marked itself, its bar is gone, or its bar is marked.
    ControlData& Live() override
    {
        auto bar = m_control->parent.lock();
        if (m_control->deleted || !bar || bar->deleted)
            Raise(kErrObjectDeleted, u"The command bar control was deleted.");
        return *m_control;
    }
    // Reports a failed event of an add-in and goes on with the next sink.
    void ReportFailure(HRESULT hr, const std::u16string& what)
    {
        // "0x", eight digits and the terminator need 11 characters, so 16 is enough. The cast to
        // unsigned prints a failure code as its bit pattern: E_FAIL reads 0x80004005.
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        m_set->Report(what + u" of \"" + m_control->tag + u"\" failed (" + zm::text::FromUtf8(code) + u").");
    }

    template <typename Sink>
    using Sinks = std::map<std::uint32_t, ComPtr<Sink>>;

    // Cookies come from one counter in the set's data, shared by buttons and combo boxes. A cookie
    // handed out by one control is thus not found on another, and RemoveSink there raises instead
    // of dropping a stranger's sink.
    template <typename Sink>
    std::uint32_t AddSink(Sinks<Sink>& sinks, ComPtr<Sink> sink)
    {
        if (!sink)
            Raise(E_POINTER, u"No event sink given.");
        std::uint32_t cookie = m_set->Data().nextCookie++;
        sinks[cookie] = std::move(sink);
        return cookie;
    }
    template <typename Sink>
    void RemoveSink(Sinks<Sink>& sinks, std::uint32_t cookie)
    {
        // Erasing reports how many entries went, so a second Unadvise with the same cookie raises
        // CONNECT_E_NOCONNECTION.
        if (sinks.erase(cookie) == 0)
            Raise(CONNECT_E_NOCONNECTION, u"No event sink has that cookie.");
    }
    // Calls every sink with `event`; a failing sink is reported and the next one still runs.
    template <typename Sink, typename Event>
    void FireEach(const Sinks<Sink>& connected, Event event, const std::u16string& what)
    {
        auto sinks = connected;   // a sink may unadvise while it runs
        // The copied map holds its own references, so a sink that is unadvised during the round
        // stays alive and is still called in this round. One that is added during the round is
        // first called in the next.
        for (auto& [cookie, sink] : sinks) {
            HRESULT hr = S_OK;
            // Exceptions are turned into a result code so that they take the same path as a
            // returned failure. A ComError keeps its own number, and other standard exceptions
            // become E_FAIL.
            try {
                hr = event(*sink);
            } catch (const ComError& e) {
                hr = e.Number();
            } catch (const std::exception&) {
                hr = E_FAIL;
            }
            // Success codes other than S_OK, such as S_FALSE, are not reported.
            if (FAILED(hr))
                ReportFailure(hr, what);
        }
    }

    ControlPtr m_control;
};

class ButtonView final : public ControlViewBase<ICommandBarButton> {
public:
    using ControlViewBase::ControlViewBase;
    std::int32_t Style() override { return Get("CommandBarButton.Style", &ControlData::style); }
    void SetStyle(std::int32_t style) override
    {
        m_set->Enter("CommandBarButton.SetStyle");
        // The upper limit 15 is also the one the file loader accepts for a style. The two must
        // move together, or a style set here would make the saved file unusable in the next run.
        // The check runs before Live, so a bad style on a deleted button raises kErrInvalidCall.
        if (style < msoButtonAutomatic || style > 15)
            Raise(kErrInvalidCall, u"Unknown button style " + Decimal(style) + u".");
        Live().style = style;
    }
    std::int32_t FaceId() override { return Get("CommandBarButton.FaceId", &ControlData::faceId); }
    // A numbered face and a pasted picture exclude each other. Setting an id drops the picture,
    // and PasteFace resets the id to 0, so the later call wins.
    void SetFaceId(std::int32_t faceId) override
    {
        m_set->Enter("CommandBarButton.SetFaceId");
        ControlData& c = Live();
        c.faceId = faceId;
        c.face.clear();
    }
    void PasteFace() override
    {
        m_set->Enter("CommandBarButton.PasteFace");
        ControlData& c = Live();
        // Starts as success so that an empty answer without an error code is reported as "no
        // bitmap", and only a real failure code as a clipboard in use.
        HRESULT hr = S_OK;
        std::optional<ByteArray> bitmap = zm::ui::ClipboardPort::Current()->GetData(zm::ui::CF_BITMAP, &hr);
        // Raises before the button is touched, so a failed paste leaves the old picture and face
        // id in place. An empty bitmap is treated like none, because an empty face means that the
        // button has no picture.
        if (!bitmap || bitmap->empty())
            Raise(kErrObjectDefined, FAILED(hr) ? u"The clipboard is in use by another program; try again."
                                                : u"The clipboard holds no bitmap to paste as the button face.");
        c.face = std::move(*bitmap);
        c.faceId = 0;
    }
    ByteArray Face() override { return Get("CommandBarButton.Face", &ControlData::face); }
    std::int32_t State() override { return Get("CommandBarButton.State", &ControlData::state); }
    void SetState(std::int32_t state) override
    {
        m_set->Enter("CommandBarButton.SetState");
        // The accepted states must stay within the -1 to 2 range that the loader checks, or the
        // saved file would be refused.
        if (state != msoButtonUp && state != msoButtonDown && state != 2)
            Raise(kErrInvalidCall, u"Unknown button state " + Decimal(state) + u".");
        Live().state = state;
    }
    std::uint32_t Advise(ComPtr<ICommandBarButtonEvents> sink) override
    {
        m_set->Enter("CommandBarButton.Advise");
        return AddSink(Live().clickSinks, std::move(sink));
    }
    void Unadvise(std::uint32_t cookie) override
    {
        m_set->Enter("CommandBarButton.Unadvise");
        // Uses the control directly and not Live, so a sink can still be disconnected after the
        // bar was deleted. When the control itself was deleted its sinks are already gone, and the
        // call raises CONNECT_E_NOCONNECTION.
        RemoveSink(m_control->clickSinks, cookie);
    }

private:
    // Runs from Execute, which has already checked that the control exists and is enabled. The
    // sinks get this view as the sender.
    void Fire() override
    {
        bool cancel = false;
        FireEach(m_control->clickSinks, [&](ICommandBarButtonEvents& sink) { return sink.Click(this, cancel); },
                 u"The click");
    }
};

class ComboBoxView final : public ControlViewBase<ICommandBarComboBox> {
public:
    using ControlViewBase::ControlViewBase;
    // Empties the list but leaves the text of the box as it is, because the two are stored
    // separately.
    void Clear() override
    {
        m_set->Enter("CommandBarComboBox.Clear");
        Live().items.clear();
    }
    void AddItem(const std::u16string& text) override
    {
        m_set->Enter("CommandBarComboBox.AddItem");
        Live().items.push_back(text);
    }
    std::int32_t ListCount() override
    {
        m_set->Enter("CommandBarComboBox.ListCount");
        return static_cast<std::int32_t>(Live().items.size());
    }
    std::u16string List(std::int32_t index) override
    {
        m_set->Enter("CommandBarComboBox.List");
        ControlData& c = Live();
        // Indexes are 1-based as in the Office object model: with three items 1 to 3 are valid, 1
        // reads items[0], and 0 or 4 raises.
        if (index < 1 || index > static_cast<std::int32_t>(c.items.size()))
            Raise(kErrInvalidCall, u"The combo box has no item " + Decimal(index) + u".");
        return c.items[static_cast<std::size_t>(index - 1)];
    }
    std::u16string Text() override { return Get("CommandBarComboBox.Text", &ControlData::text); }
    void SetText(const std::u16string& text) override { Put("CommandBarComboBox.SetText", &ControlData::text, text); }
    std::uint32_t Advise(ComPtr<ICommandBarComboBoxEvents> sink) override
    {
        m_set->Enter("CommandBarComboBox.Advise");
        return AddSink(Live().changeSinks, std::move(sink));
    }
    void Unadvise(std::uint32_t cookie) override
    {
        m_set->Enter("CommandBarComboBox.Unadvise");
        RemoveSink(m_control->changeSinks, cookie);
    }

private:
    // Change is raised by Execute and not by SetText, which merely stores the text. A sink may
    // therefore set the text while it handles Change without being called again.
    void Fire() override
    {
        FireEach(m_control->changeSinks, [&](ICommandBarComboBoxEvents& sink) { return sink.Change(this); },
                 u"The change");
    }
};

class PopupView final : public ControlViewBase<ICommandBarPopup> {
public:
    using ControlViewBase::ControlViewBase;
    // For a menu that opens a top-level bar this is a view of that same bar, so controls added
    // through it also appear when the bar is looked up by name.
    ComPtr<ICommandBar> CommandBar() override
    {
        m_set->Enter("CommandBarPopup.CommandBar");
        ControlData& c = Live();
        return MakeBarView(m_set, c.popupBar);
    }
};

template <typename Interface>
class BarViewBase : public LiveView<Interface, BarData> {
public:
    BarViewBase(SetPtr set, BarPtr bar) : LiveView<Interface, BarData>(std::move(set)), m_bar(std::move(bar)) {}

protected:
    // The view owns the bar data jointly, so the mark can be read after the bar has left the set's
    // list.
    BarData& Live() override
    {
        if (m_bar->deleted)
            Raise(kErrObjectDeleted, u"The command bar was deleted.");
        return *m_bar;
    }

    BarPtr m_bar;
};

// Keeps the bar and no copy of its controls, so Count and Item follow later changes. Positions
// shift on deletion: with three controls, deleting number 1 makes the old number 2 the new number
// 1, so a loop that deletes should run from the end.
class ControlsView final : public BarViewBase<ICommandBarControls> {
public:
    using BarViewBase::BarViewBase;
    std::u16string TypeName() override { return u"CommandBarControls"; }
    std::int32_t Count() override
    {
        m_set->Enter("CommandBarControls.Count");
        return static_cast<std::int32_t>(Live().controls.size());
    }
    ComPtr<ICommandBarControl> Item(std::int32_t index) override
    {
        m_set->Enter("CommandBarControls.Item");
        BarData& b = Live();
        if (index < 1 || index > static_cast<std::int32_t>(b.controls.size()))
            Raise(kErrInvalidCall, u"The bar \"" + b.name + u"\" has no control " + Decimal(index) + u".");
        return MakeControlView(m_set, b.controls[static_cast<std::size_t>(index - 1)]);
    }
    ComPtr<ICommandBarControl> Add(std::int32_t type) override
    {
        m_set->Enter("CommandBarControls.Add");
        BarData& b = Live();
        // Refuses other types before anything is created. MakeControlView and TypeName rely on
        // this, since both treat whatever is neither button nor combo box as a popup.
        if (type != msoControlButton && type != msoControlComboBox && type != msoControlPopup)
            Raise(kErrInvalidCall, u"Controls of type " + Decimal(type) + u" cannot be added.");
        auto c = std::make_shared<ControlData>();
        c->type = type;
        // Without the parent, Live would report the new control as deleted.
        c->parent = m_bar;
        // A popup owns a bar for its items from the start. That bar is not put into the set's
        // list, so CommandBars.Count does not change, and the bar is saved nested inside its
        // control.
        if (type == msoControlPopup) {
            c->popupBar = std::make_shared<BarData>();
            c->popupBar->isPopup = true;
            c->popupBar->position = msoBarPopup;
        }
        b.controls.push_back(c);
        return MakeControlView(m_set, c);
    }

};

class BarView final : public BarViewBase<ICommandBar> {
public:
    using BarViewBase::BarViewBase;
    std::u16string TypeName() override { return u"CommandBar"; }
    std::u16string Name() override { return Get("CommandBar.Name", &BarData::name); }
    void SetName(const std::u16string& name) override
    {
        m_set->Enter("CommandBar.SetName");
        BarData& b = Live();
        // Load matches stored bars to the built-in ones by name, and menu paths start with a bar
        // name, so renaming a built-in bar would break both.
        if (b.builtin)
            Raise(kErrInvalidCall, u"A built-in bar keeps its name.");
        if (name.empty())
            Raise(kErrInvalidCall, u"A command bar needs a name.");
        b.name = name;
    }
    std::int32_t Position() override { return Get("CommandBar.Position", &BarData::position); }
    void SetPosition(std::int32_t position) override
    {
        m_set->Enter("CommandBar.SetPosition");
        BarData& b = Live();
        // The upper bound leaves out the popup and menu bar positions, which lie above
        // msoBarFloating. A bar can thus not be turned into a popup here, nor a popup be docked.
        if (b.isPopup || position < msoBarLeft || position > msoBarFloating)
            Raise(kErrInvalidCall, u"The bar cannot take the position " + Decimal(position) + u".");
        b.position = position;
    }
    std::int32_t RowIndex() override { return Get("CommandBar.RowIndex", &BarData::rowIndex); }
    void SetRowIndex(std::int32_t row) override { Put("CommandBar.SetRowIndex", &BarData::rowIndex, row); }
    std::int32_t Top() override { return Get("CommandBar.Top", &BarData::top); }
    void SetTop(std::int32_t pixels) override { Put("CommandBar.SetTop", &BarData::top, pixels); }
    std::int32_t Left() override { return Get("CommandBar.Left", &BarData::left); }
    void SetLeft(std::int32_t pixels) override { Put("CommandBar.SetLeft", &BarData::left, pixels); }
    bool Visible() override { return Get("CommandBar.Visible", &BarData::visible); }
    void SetVisible(bool value) override { Put("CommandBar.SetVisible", &BarData::visible, value); }
    // Looks at the controls directly on this bar and not inside popups; FindControlAnywhere does
    // that. With duplicate tags the first in bar order is returned, and no match gives an empty
    // pointer instead of an error.
    ComPtr<ICommandBarControl> FindControl(const std::u16string& tag) override
    {
        m_set->Enter("CommandBar.FindControl");
        for (auto& c : Live().controls)
            if (c->tag == tag)
                return MakeControlView(m_set, c);
        return {};
    }
    ComPtr<ICommandBarControls> Controls() override
    {
        m_set->Enter("CommandBar.Controls");
        Live();
        return MakeHostObject<ControlsView>(m_set, m_bar);
    }
    void Delete() override
    {
        m_set->Enter("CommandBar.Delete");
        BarData& b = Live();
        if (b.builtin)
            Raise(kErrInvalidCall, u"The built-in bar \"" + b.name + u"\" cannot be deleted.");
        // Compares pointers, so another bar with the same name stays. The reference b remains
        // valid after the erase because m_bar still owns the data.
        std::erase(m_set->Data().bars, m_bar);
        b.deleted = true;
    }

};

// Has no Live check, because the list of bars itself cannot be deleted and the view keeps the set
// alive.
class BarsView final : public HostObject<ICommandBars> {
public:
    explicit BarsView(SetPtr set) : m_set(std::move(set)) {}
    std::u16string TypeName() override { return u"CommandBars"; }
    std::int32_t Count() override
    {
        m_set->Enter("CommandBars.Count");
        return static_cast<std::int32_t>(m_set->Data().bars.size());
    }
    ComPtr<ICommandBar> Item(std::int32_t index) override
    {
        m_set->Enter("CommandBars.Item");
        auto& bars = m_set->Data().bars;
        if (index < 1 || index > static_cast<std::int32_t>(bars.size()))
            Raise(kErrInvalidCall, u"There is no command bar " + Decimal(index) + u".");
        return MakeBarView(m_set, bars[static_cast<std::size_t>(index - 1)]);
    }
    // The name must match exactly, including case, and the first bar with it is taken. Unlike a
    // search by tag, a missing name raises.
    ComPtr<ICommandBar> Item(const std::u16string& name) override
    {
        m_set->Enter("CommandBars.Item");
        for (auto& b : m_set->Data().bars)
            if (b->name == name)
                return MakeBarView(m_set, b);
        Raise(kErrInvalidCall, u"There is no command bar \"" + name + u"\".");
    }
    ComPtr<ICommandBar> Add() override
    {
        m_set->Enter("CommandBars.Add");
        auto& data = m_set->Data();
        auto bar = std::make_shared<BarData>();
        // A new name that no bar has yet.
        for (;;) {
            // The counter moves on with each try. If it stands at 3 and a bar is already called
            // "Custom 3", the new bar becomes "Custom 4" and the next try starts at 5.
            bar->name = u"Custom " + Decimal(data.nextCustom++);
            bool taken = std::any_of(data.bars.begin(), data.bars.end(), [&](const BarPtr& b) { return b->name == bar->name; });
            if (!taken) break;
        }
        bar->position = msoBarFloating;
        data.bars.push_back(bar);
        return MakeBarView(m_set, bar);
    }

private:
    SetPtr m_set;
};

// The type picks the view class, so it must be set before a view is made and stay unchanged
// afterwards.
ComPtr<ICommandBarControl> MakeControlView(const SetPtr& set, const ControlPtr& control)
{
    switch (control->type) {
    case msoControlButton: return MakeHostObject<ButtonView>(set, control);
    case msoControlComboBox: return MakeHostObject<ComboBoxView>(set, control);
    default: return MakeHostObject<PopupView>(set, control);
    }
}

ComPtr<ICommandBar> MakeBarView(const SetPtr& set, const BarPtr& bar)
{
    // Passes a missing bar on as an empty pointer, so callers need not test first.
    if (!bar)
        return {};
    return MakeHostObject<BarView>(set, bar);
}

ControlPtr FindAnywhere(const std::vector<ControlPtr>& controls, const std::u16string& tag, int depth)
{
    // Popups may open top-level bars, so a menu can lead back to itself. The limit ends such a
    // loop after levels 0 to 16.
    if (depth > 16)
        return {};
    // The whole level is searched before any popup is opened, so a control directly on the bar
    // wins over one with the same tag in a popup to its left.
    for (auto& c : controls)
        if (c->tag == tag)
            return c;
    for (auto& c : controls)
        if (c->popupBar)
            if (auto found = FindAnywhere(c->popupBar->controls, tag, depth + 1))
                return found;
    return {};
}

} // namespace

CommandBarSet::CommandBarSet(HostKind kind) : m_kind(kind) {}

std::shared_ptr<CommandBarSet> CommandBarSet::Create(HostKind kind)
{
    // The constructor is private, which std::make_shared could not call. The set must be owned by
    // a shared_ptr because CommandBars() and the searches use shared_from_this.
    std::shared_ptr<CommandBarSet> set(new CommandBarSet(kind));
    set->m_data = Builtins(kind);
    return set;
}

CommandBarsData CommandBarSet::Builtins(HostKind kind)
{
    CommandBarsData data;
    // Adds a built-in bar to the list and returns it for further setup. The order of the calls
    // below is the order that Item(index) and the searches follow.
    auto bar = [&](std::u16string name, std::int32_t position, std::int32_t row) {
        auto b = std::make_shared<BarData>();
        b->name = std::move(name);
        b->builtin = true;
        b->position = position;
        b->rowIndex = row;
        data.bars.push_back(b);
        return b;
    };
    auto menu = bar(kind == HostKind::Excel ? u"Worksheet Menu Bar" : u"Menu Bar", msoBarTop, 1);
    bar(u"Standard", msoBarTop, 2);
    bar(u"Formatting", msoBarTop, 3);
    auto tools = bar(u"Tools", msoBarPopup, 0);
    // Makes SetPosition refuse to move the bar, as for the item bar of any popup.
    tools->isPopup = true;
    // The menu bar's Tools menu opens the "Tools" bar itself, as the hosts do.
    auto popup = std::make_shared<ControlData>();
    popup->type = msoControlPopup;
    popup->caption = u"&Tools";
    // Set by hand because this control does not go through ControlsView::Add. Without it Live
    // would treat the menu entry as deleted.
    popup->parent = menu;
    popup->popupBar = tools;
    menu->controls.push_back(popup);
    return data;
}

ComPtr<ICommandBars> CommandBarSet::CommandBars()
{
    return MakeHostObject<BarsView>(shared_from_this());
}

ComPtr<ICommandBarControl> CommandBarSet::FindControlAnywhere(const std::u16string& tag)
{
    // Does not call Enter, so a search by the host leaves no record in the call log.
    for (auto& b : m_data.bars)
        if (auto c = FindAnywhere(b->controls, tag, 0))
            return MakeControlView(shared_from_this(), c);
    return {};
}

ComPtr<ICommandBarControl> CommandBarSet::FindMenuItem(const std::vector<std::u16string>& captions)
{
    // A path needs a bar name and at least one caption, since a bar alone is no control.
    if (captions.size() < 2)
        return {};
    BarPtr bar;
    for (auto& b : m_data.bars)
        if (b->name == captions[0])
            bar = b;
    ControlPtr found;
    // Goes down one bar per caption. For {"Tools", "Perlinde", "Stamp"} the first round finds the
    // popup "Perlinde" on "Tools" and moves to its item bar, and the second finds "Stamp" there
    // and stops.
    for (std::size_t i = 1; i < captions.size() && bar; ++i) {
        found.reset();
        for (auto& c : bar->controls)
            if (WithoutAccelerators(c->caption) == WithoutAccelerators(captions[i])) {
                found = c;
                break;
            }
        if (!found)
            return {};
        bar = i + 1 < captions.size() ? found->popupBar : nullptr;
        // A caption in the middle of the path must name a popup, since a button or combo box has
        // no bar to go on with. The last caption may name any control.
        if (i + 1 < captions.size() && !bar)
            return {};
    }
    return found ? MakeControlView(shared_from_this(), found) : ComPtr<ICommandBarControl>();
}

void CommandBarSet::DisconnectSinks()
{
    // Works through a growing list instead of recursing. It starts with the top-level bars, and
    // popups append their item bars as they are met.
    std::vector<BarData*> pending;
    for (auto& b : m_data.bars)
        pending.push_back(b.get());
    // Uses an index because push_back may move the list's storage. The inner loop refers to the
    // bar's own controls and is not affected by that. The count limit ends the walk when popups
    // lead back to each other.
    for (std::size_t i = 0; i < pending.size() && i < 100000; ++i)
        for (auto& c : pending[i]->controls) {
            c->clickSinks.clear();
            c->changeSinks.clear();
            // Built-in bars such as "Tools" are already queued from the set's list and need no
            // second visit through the menu that opens them.
            if (c->popupBar && !c->popupBar->builtin)
                pending.push_back(c->popupBar.get());
        }
}

std::filesystem::path HostStateFolder()
{
    auto env = zm::system::Environment::Current();
    auto utf8 = [](const std::u16string& s) { return zm::text::ToUtf8(s); };
    // Taken as it stands, with no subfolder added, so a run can be given a state folder of its
    // own.
    if (auto dir = env->Value(u"PERLINDE_HOST_STATE_DIR"); !dir.empty())
        return utf8(dir);
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules demand, and the
    // search goes on with HOME.
    if (auto xdg = env->Value(u"XDG_CONFIG_HOME"); !xdg.empty() && xdg[0] == u'/')
        return std::filesystem::path(utf8(xdg)) / "Zelmarc" / "host";
    auto home = env->Value(u"HOME");
    return std::filesystem::path(home.empty() ? std::string("/tmp") : utf8(home)) / ".config" / "Zelmarc" / "host";
}

std::filesystem::path CommandBarFile(HostKind kind)
{
    // The host's key name is part of the file name, so hosts with different key names do not
    // overwrite each other's bars.
    return HostStateFolder() / (zm::text::ToUtf8(HostKeyName(kind)) + ".commandbars");
}

} // namespace zm::host
