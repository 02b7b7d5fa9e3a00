// A tab control: captions of its tabs, the selected tab (0-based) and the controls placed on
// each tab (Control::Container with a page); only the selected tab's controls are shown.
// Selecting a tab from code or by the user fires Click.
#pragma once

#include "platform/ui/forms/control.h"

#include <vector>

namespace zm::forms {

class TabStrip : public Control {
public:
    TabStrip(Form& form, std::u16string name) : Control(form, ControlKind::TabStrip, std::move(name)) {}

    const std::vector<std::u16string>& Tabs() const { Touch(); return m_tabs; }
    void AddTab(std::u16string caption);
    int Tab() const { Touch(); return m_tab; }
    // Invalid property value (380) for a tab not there.
    void Tab(int index);
    void UserSelect(int index);
    void Reset() override { Control::Reset(); m_tabs.clear(); m_tab = 0; }

private:
    std::vector<std::u16string> m_tabs;
    int m_tab = 0;
};

} // namespace zm::forms
