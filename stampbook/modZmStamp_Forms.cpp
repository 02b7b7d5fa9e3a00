// The shared module's window procedure, apart from the rest so that what uses only the
// module's data and names needs no form runtime.
#include "stampbook/modZmStamp.h"

#include "platform/ui/forms/form.h"

void pub_BringFormToFront(zm::forms::Form& frm)
{
    try {
        // Topmost for a moment lifts the window over every other; taking that back leaves
        // it first among the ordinary windows.
        frm.ZOrder(zm::forms::WindowOrder::TopMost);
        frm.ZOrder(zm::forms::WindowOrder::NoTopMost);
        frm.ZOrder(zm::forms::WindowOrder::Top);
    } catch (const std::exception&) {
        // Coming to the front is a courtesy: a window that cannot does not stop its caller.
    }
}
