/*
 * Stores tab captions and the selected index, with Click fired only when the selection changes.
 * The index starts at 0, so the first tab added is selected without an event.
 */
#include "platform/ui/forms/tab_strip.h"

#include "platform/ui/forms/form.h"

#include <stdexcept>

namespace zm::forms {

void TabStrip::AddTab(std::u16string caption)
{
    Touch();
    m_tabs.push_back(std::move(caption));
    Notify(Property::Tabs);
}

void TabStrip::Tab(int index)
{
    Touch();
    // With no tabs every index is refused, 0 included.
    if (index < 0 || index >= static_cast<int>(m_tabs.size()))
        RaiseInvalidPropertyValue(Name());
    if (index == m_tab)
        return;
    m_tab = index;
    Notify(Property::Tabs);
    Fire(Click);
}

void TabStrip::UserSelect(int index)
{
    RequireReachable("select a tab of");
    if (index < 0 || index >= static_cast<int>(m_tabs.size()))
        throw std::logic_error("The user cannot select a tab that is not there.");
    Parent().UserFocus(*this);
    // Choosing the current tab still gives the control the focus, but fires no Click, unlike a
    // repeated choice in a list.
    if (index == m_tab)
        return;
    m_tab = index;
    Notify(Property::Tabs);
    Fire(Click);
}

} // namespace zm::forms
