// Forms in Qt windows: a form that becomes visible gets its window (QtFormView), a modal one
// runs a nested event loop until it is hidden or unloaded, and unloading takes the window
// away. pub_BringFormToFront's z-order steps act on the window.
#pragma once

#include "platform/ui/forms/form_display.h"

#include <map>
#include <memory>
#include <vector>

class QEventLoop;

namespace zm::ui::qt {

class QtFormView;

class QtFormDisplay : public zm::forms::FormDisplay {
public:
    QtFormDisplay();
    ~QtFormDisplay() override;

    void Shown(zm::forms::Form& form, bool modal) override;
    void RunModal(zm::forms::Form& form) override;
    void Hidden(zm::forms::Form& form) override;
    void Unloaded(zm::forms::Form& form) override;
    void ZOrder(zm::forms::Form& form, zm::forms::WindowOrder order) override;
    int ScreenWidthPixels() const override;
    int ScreenHeightPixels() const override;
    int Dpi() const override;

    // The window of a shown form (nullptr when it has none).
    QtFormView* ViewOf(const zm::forms::Form& form) const;

private:
    void EndLoops(const zm::forms::Form& form);

    std::map<const zm::forms::Form*, std::unique_ptr<QtFormView>> m_views;
    std::map<const zm::forms::Form*, std::vector<QEventLoop*>> m_loops;
};

} // namespace zm::ui::qt
