// The Qt window of a form: every control a real widget, placed from its twips at the screen's
// resolution, in the form's font as the font engine resolves it (the IPA faces for the
// Japanese ones). Model changes update the widgets with their signals blocked; what the user
// does to a widget goes to the control's user entry point, so the model raises the events.
// Errors a handler raises are shown in a message box instead of leaving the event loop.
#pragma once

#include "platform/ui/forms/form_observer.h"

#include <map>
#include <memory>

class QImage;
class QWidget;

namespace zm::ui::qt {

class QtFormView final : public zm::forms::FormObserver {
public:
    // Builds the window (hidden) for a loaded form and observes it.
    explicit QtFormView(zm::forms::Form& form);
    ~QtFormView() override;
    QtFormView(const QtFormView&) = delete;
    QtFormView& operator=(const QtFormView&) = delete;

    QWidget* Window() const;
    // The widget of a control (nullptr for none).
    QWidget* WidgetOf(const zm::forms::Control& control) const;
    int Dpi() const { return m_dpi; }

    // The window's client area as the user sees it.
    QImage Picture() const;

    void ControlChanged(const zm::forms::Control& control, zm::forms::Property what) override;
    void FormChanged(const zm::forms::Form& form, zm::forms::Property what) override;

    struct Window;

private:
    void Build();
    QWidget* MakeWidget(zm::forms::Control& control, QWidget* parent);
    void Sync(const zm::forms::Control& control, zm::forms::Property what);
    void SyncAll(const zm::forms::Control& control);
    void Place(const zm::forms::Control& control);
    void SyncVisibility(const zm::forms::Control& control);
    int Px(int twips) const;

    zm::forms::Form& m_form;
    int m_dpi = 96;
    std::unique_ptr<QWidget> m_window;
    std::map<const zm::forms::Control*, QWidget*> m_widgets;
};

} // namespace zm::ui::qt
