/*
 * Changes the value from code or by a user's click, storing and announcing it before Click fires,
 * so the handler reads the new value.
 */
#include "platform/ui/forms/check_box.h"

#include "platform/ui/forms/form.h"

namespace zm::forms {

void CheckBox::Value(int value)
{
    Touch();
    if (value < vbUnchecked || value > vbGrayed)
        RaiseInvalidPropertyValue(Name());
    if (value == m_value)
        return;
    m_value = value;
    Notify(Property::Value);
    Fire(Click);
}

void CheckBox::UserClick()
{
    RequireReachable("click");
    Parent().UserFocus(*this);
    // Grey clears like a tick: 2 becomes 0.
    m_value = m_value == vbUnchecked ? vbChecked : vbUnchecked;
    Notify(Property::Value);
    Fire(Click);
}

void CheckBox::UserAccessKey() { UserClick(); }

} // namespace zm::forms
