/*
 * Keeps at most one button of a group on when a button is switched on: Value stores the new state,
 * turns the others off and then fires Click. A click by the user ends in the same Click.
 */
#include "platform/ui/forms/option_button.h"

#include "platform/ui/forms/form.h"

namespace zm::forms {

void OptionButton::Value(bool value)
{
    Touch();
    if (value == m_value)
        return;
    m_value = value;
    Notify(Property::Value);
    // Switching a button off fires no Click and leaves the others alone, so a group may have none
    // on.
    if (!value)
        return;
    // The others of the group go off without events of their own.
    for (Control* c : Parent().Controls()) {
        if (c == this || c->Kind() != ControlKind::OptionButton || c->Container() != Container())
            continue;
        auto* other = static_cast<OptionButton*>(c);
        if (other->m_value) {
            other->m_value = false;
            other->Notify(Property::Value);
        }
    }
    // Fired last, so a handler that reads the group finds this button as the only one on.
    Fire(Click);
}

void OptionButton::UserClick()
{
    RequireReachable("click");
    Parent().UserFocus(*this);
    // Value(true) returns early on a button already on, so its Click is fired here directly.
    if (m_value)
        Fire(Click);
    else
        Value(true);
}

} // namespace zm::forms
