// A reference to a command bar control that receives the control's events, as a
// reference declared with events does: holding a control connects a sink to it,
// holding another or none disconnects it. The handler runs on the host's
// user-interface thread; a failure it raises goes back to the host as the event's
// result.
#pragma once

#include "host/commandbars/command_bar_button.h"
#include "host/commandbars/command_bar_combo_box.h"
#include "host/object_model/host_object_impl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"

#include <functional>
#include <memory>
#include <utility>

namespace commandbars_detail {

// The events of a button and of a combo box, each to one handler.
template <typename Control>
struct EventsOf;

template <>
struct EventsOf<zm::host::ICommandBarButton> {
    using Sink = zm::host::ICommandBarButtonEvents;
};
template <>
struct EventsOf<zm::host::ICommandBarComboBox> {
    using Sink = zm::host::ICommandBarComboBoxEvents;
};

template <typename Handler>
HRESULT RunHandler(Handler& handler, auto&... args)
{
    if (!handler)
        return S_OK;   // the reference let go of its control; the host may still deliver
    try {
        handler(args...);
        return S_OK;
    } catch (const ComError& e) {
        return e.Number();
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

class ButtonSink final : public ComObject<zm::host::ICommandBarButtonEvents> {
public:
    explicit ButtonSink(std::function<void(zm::host::ICommandBarButton&)> handler) : m_handler(std::move(handler)) {}
    HRESULT Click(zm::host::ICommandBarButton* ctrl, bool&) override { return RunHandler(m_handler, *ctrl); }
    void Detach() { m_handler = nullptr; }

private:
    std::function<void(zm::host::ICommandBarButton&)> m_handler;
};

class ComboBoxSink final : public ComObject<zm::host::ICommandBarComboBoxEvents> {
public:
    explicit ComboBoxSink(std::function<void(zm::host::ICommandBarComboBox&)> handler) : m_handler(std::move(handler))
    {
    }
    HRESULT Change(zm::host::ICommandBarComboBox* ctrl) override { return RunHandler(m_handler, *ctrl); }
    void Detach() { m_handler = nullptr; }

private:
    std::function<void(zm::host::ICommandBarComboBox&)> m_handler;
};

template <typename Control>
using SinkOf = std::conditional_t<std::is_same_v<Control, zm::host::ICommandBarButton>, ButtonSink, ComboBoxSink>;

} // namespace commandbars_detail

template <typename Control>
class ControlEventRef {
public:
    using Handler = std::function<void(Control&)>;

    explicit ControlEventRef(Handler handler) : m_handler(std::move(handler)) {}
    ~ControlEventRef() { Set(nullptr); }
    ControlEventRef(const ControlEventRef&) = delete;
    ControlEventRef& operator=(const ControlEventRef&) = delete;

    // Holds the control and receives its events; a control of another kind is held as
    // none (its members cannot be called by the handler's names).
    void Set(const ComPtr<zm::host::ICommandBarControl>& ctrl)
    {
        if (m_sink) {
            m_sink->Detach();
            try {
                m_control->Unadvise(m_cookie);
            } catch (const ComError&) {
                // The control or its bar is gone, and the connection with it.
            }
            m_sink = nullptr;
        }
        m_control = zm::host::QueryAs<Control>(ctrl);
        if (m_control) {
            auto sink = ComPtr<commandbars_detail::SinkOf<Control>>::Attach(
                new commandbars_detail::SinkOf<Control>(m_handler));
            m_cookie = m_control->Advise(ComPtr<typename commandbars_detail::EventsOf<Control>::Sink>(sink.Get()));
            m_sink = sink;
        }
    }
    // The control held; none before Set, raises no error.
    const ComPtr<Control>& Get() const { return m_control; }
    // The control, or the error a reference to nothing raises when it is used.
    Control& Use() const
    {
        if (!m_control)
            throw ComError(kErrObjectVariableNotSet, u"Object variable or With block variable not set");
        return *m_control;
    }

private:
    Handler m_handler;
    ComPtr<Control> m_control;
    ComPtr<commandbars_detail::SinkOf<Control>> m_sink;
    std::uint32_t m_cookie = 0;
};

using ButtonEventRef = ControlEventRef<zm::host::ICommandBarButton>;
using ComboBoxEventRef = ControlEventRef<zm::host::ICommandBarComboBox>;
