// pub_BringFormToFront on the form runtime: topmost, not topmost, then the top of the
// ordinary windows; a window that fails stops nothing.
#include "stampbook/modZmStamp.h"

#include "platform/system/scoped_port.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/scripted_user.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using zm::forms::ScriptedUser;

// Runs pub_BringFormToFront against a scripted user that records window events, so the whole
// sequence can be compared in order. The form is shown first, which is why the expected list
// begins with that event. The second test swaps in a display that throws and checks that nothing
// reaches the caller.
TEST(BringFormToFront, RaisesTheWindowInThreeSteps)
{
    auto user = std::make_shared<ScriptedUser>();
    zm::system::ScopedPort<zm::forms::FormDisplay> display(user);
    zm::forms::Form form(u"frmPropertyStamp");
    form.Show();
    pub_BringFormToFront(form);
    std::vector<ScriptedUser::Event> expected{{u"frmPropertyStamp", "shown"},
                                              {u"frmPropertyStamp", "topmost"},
                                              {u"frmPropertyStamp", "notopmost"},
                                              {u"frmPropertyStamp", "top"}};
    EXPECT_EQ(user->Events(), expected);
}

TEST(BringFormToFront, AWindowThatFailsEndsItSilently)
{
    struct Failing : ScriptedUser {
        // Only the reordering fails, so Show still works and the exception arises inside the
        // function under test.
        void ZOrder(zm::forms::Form&, zm::forms::WindowOrder) override { throw std::runtime_error("no window"); }
    };
    zm::system::ScopedPort<zm::forms::FormDisplay> display(std::make_shared<Failing>());
    zm::forms::Form form(u"frmPropertyStamp");
    form.Show();
    EXPECT_NO_THROW(pub_BringFormToFront(form));
}

} // namespace
