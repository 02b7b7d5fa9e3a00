/*
 * Moves the focus to a reachable button, then fires its Click.
 */
#include "platform/ui/forms/command_button.h"

#include "platform/ui/forms/form.h"

namespace zm::forms {

void CommandButton::UserClick()
{
    RequireReachable("click");
    Parent().UserFocus(*this);
    Fire(Click);
}

} // namespace zm::forms
