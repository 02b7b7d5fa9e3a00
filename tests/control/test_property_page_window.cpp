// The property page's window: dialog 107 laid out as a form over the page model, edited by
// the scripted user, and drawn offscreen without layout faults.
#include "control_fixture.h"

#include "control/ImpreskPpg.h"
#include "control/ImpreskPpgWindow.h"

#include "platform/system/scoped_port.h"
#include "platform/text/utf.h"
#include "platform/ui/forms/combo_box.h"
#include "platform/ui/forms/scripted_user.h"
#include "platform/ui/forms/text_box.h"
#include "platform/ui/qt/qt_form_picture.h"
#include "platform/ui/scripted_message_box.h"

namespace {

using zm::forms::ScriptedUser;

// Lays a form over the page model and works it as a user would: ScriptedUser types, chooses and
// ticks, the form passes each edit to the page, and Apply carries the values to the controls. The
// fixture sets scripted ports for the form display and the message box. Open has to run before a
// window is built, since the window shows what the page has loaded. Most tests build their own
// window over the page; the last one lets the page create, show and remove it.
struct PageWindowTest : ControlTest {
    ComPtr<ImpreskPpg> page = ComPtr<ImpreskPpg>::Attach(new ImpreskPpg());
    std::shared_ptr<ScriptedUser> user = std::make_shared<ScriptedUser>();
    // Must follow user: members are built in the order declared, and the port needs the finished
    // object.
    zm::system::ScopedPort<zm::forms::FormDisplay> display{user};
    zm::system::ScopedPort<zm::ui::MessageBoxPort> boxes{std::make_shared<zm::ui::ScriptedMessageBox>()};

    void Open(std::vector<ImpreskCtl*> controls)
    {
        std::vector<IUnknown*> objects;
        for (ImpreskCtl* c : controls) objects.push_back(static_cast<IImpreskCtl*>(c));
        // No page site is set here, so the page has to work without one, and the tests ask
        // IsPageDirty instead.
        page->SetObjects(objects);
        const zm::gdi::Rect rect{0, 0, 409, 402};
        ASSERT_EQ(page->Activate(1, &rect, false), S_OK);
    }
    // Form items are named after their dialog id: an id of 201 would give Item201.
    static std::u16string Item(int id) { return u"Item" + zm::text::FromUtf8(std::to_string(id)); }
};

TEST_F(PageWindowTest, ShowsTheControlsValuesWithCaptionLinesOnLinesOfTheirOwn)
{
    ctl->put_StampCaption(u"X;Y");
    ctl->put_StampType(ImpreskType(5));
    Open({ctl.Get()});
    ImpreskPpgWindow window(*page);
    window.Show();
    // The cast is unchecked, so it relies on this id naming a text box.
    auto* caption = static_cast<zm::forms::TextBox*>(window.Item(ImpreskPpg::IDC_STAMPCAPTION));
    EXPECT_EQ(caption->Text(), u"X\r\nY");
    EXPECT_TRUE(caption->MultiLine());
    auto* type = static_cast<zm::forms::ComboBox*>(window.Item(ImpreskPpg::IDC_STAMPTYPE));
    EXPECT_EQ(type->Text(), u"5 - CaptionName");
    EXPECT_EQ(type->ListCount(), 8);
    // Filling the form must not come back to the page as an edit.
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
}

TEST_F(PageWindowTest, ATypedThirdLineAppliesAsAThirdPart)
{
    ctl->put_StampCaption(u"X;Y");
    Open({ctl.Get()});
    ImpreskPpgWindow window(*page);
    window.Show();
    // Type replaces the whole text, which is why the first two lines are given again.
    ScriptedUser::Type(window, Item(ImpreskPpg::IDC_STAMPCAPTION), u"X\r\nY\r\nZ");
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    ASSERT_EQ(page->Apply(), S_OK);
    BSTR caption;
    ctl->get_StampCaption(&caption);
    EXPECT_EQ(caption, u"X;Y;Z");
}

TEST_F(PageWindowTest, NumberBoxesTakeDigitsOnlyAndAnEmptyBoxAppliesZero)
{
    ctl->put_FrameCornerRoundRate(40);
    Open({ctl.Get()});
    ImpreskPpgWindow window(*page);
    window.Show();
    // The letter is refused on entry and the digits around it stay, so the box reads 12 before
    // Apply has run.
    ScriptedUser::Type(window, Item(ImpreskPpg::IDC_STAMPWIDTH), u"1a2");
    EXPECT_EQ(static_cast<zm::forms::TextBox*>(window.Item(ImpreskPpg::IDC_STAMPWIDTH))->Text(), u"12");
    // The rate was put to 40 at the start, so the 0 read below can only come from the emptied box.
    ScriptedUser::Type(window, Item(ImpreskPpg::IDC_FRAMECORNERROUNDRATE), u"");
    ASSERT_EQ(page->Apply(), S_OK);
    std::int16_t rate = -1;
    ctl->get_FrameCornerRoundRate(&rate);
    EXPECT_EQ(rate, 0);
}

TEST_F(PageWindowTest, ChoosingAndTickingReachEverySelectedControl)
{
    auto second = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    Open({ctl.Get(), second.Get()});
    ImpreskPpgWindow window(*page);
    window.Show();
    // Entries are chosen by their full text, and the number in front is the value stored, here 3.
    ScriptedUser::Choose(window, Item(ImpreskPpg::IDC_FRAMESHAPE), u"3 - Rect");
    ScriptedUser::Tick(window, Item(ImpreskPpg::IDC_WATERMARK), true);
    ASSERT_EQ(page->Apply(), S_OK);
    // The form showed the first control's values only, yet the second receives both changes too.
    for (ImpreskCtl* c : {ctl.Get(), second.Get()}) {
        ImpreskFrame shape{};
        c->get_FrameShape(&shape);
        EXPECT_EQ(shape, ImpreskFrame(3));
        std::int32_t watermark = 0;
        c->get_Watermark(&watermark);
        EXPECT_EQ(watermark, 1);
    }
}

TEST_F(PageWindowTest, ATypeOutsideTheListSelectsNothing)
{
    ctl->put_StampType(ImpreskType(9));
    Open({ctl.Get()});
    ImpreskPpgWindow window(*page);
    // Show was not called: the items are already filled once the window is constructed.
    EXPECT_EQ(static_cast<zm::forms::ComboBox*>(window.Item(ImpreskPpg::IDC_STAMPTYPE))->ListIndex(), -1);
}

TEST_F(PageWindowTest, PictureHasNoLayoutFaults)
{
    ctl->put_StampCaption(u"営業部;第一課");
    Open({ctl.Get()});
    ImpreskPpgWindow window(*page);
    std::vector<std::string> problems;
    // The picture can be written and still have layout problems, so the result and the list are
    // checked separately.
    const ComResult written = zm::ui::qt::WriteFormPicture(window, std::string(PERLINDE_FORMS_PICTURE_DIR) + "/ImpreskPpg.png", problems);
    EXPECT_TRUE(written) << zm::text::ToUtf8(written.description);
    // Comparing with an empty list makes a failure print the problems themselves.
    EXPECT_EQ(problems, std::vector<std::string>{});
}

} // namespace

namespace {

TEST_F(PageWindowTest, ThePageShowsItsWindowAndTakesItAwayOnDeactivate)
{
    Open({ctl.Get()});
    ASSERT_EQ(page->Show(SW_SHOW), S_OK);
    ASSERT_NE(page->Window(), nullptr);
    EXPECT_TRUE(page->Window()->IsVisible());
    ScriptedUser::Type(*page->Window(), Item(ImpreskPpg::IDC_STAMPNAME), u"山田");
    EXPECT_EQ(page->ItemText(ImpreskPpg::IDC_STAMPNAME), u"山田");
    auto other = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    other->put_StampName(u"鈴木");
    std::vector<IUnknown*> objects{static_cast<IImpreskCtl*>(other.Get())};
    // A new selection reloads the open window without another Show. The name typed above was never
    // applied, and the new control's name takes its place.
    page->SetObjects(objects);
    EXPECT_EQ(static_cast<zm::forms::TextBox*>(page->Window()->Item(ImpreskPpg::IDC_STAMPNAME))->Text(), u"鈴木");
    page->Show(SW_HIDE);
    // Hiding keeps the window, so it can still be asked here; only Deactivate removes it and
    // leaves Window null.
    EXPECT_FALSE(page->Window()->IsVisible());
    page->Deactivate();
    EXPECT_EQ(page->Window(), nullptr);
    // The last event shows that the form was properly unloaded.
    EXPECT_EQ(user->Events().back(), (ScriptedUser::Event{u"ImpreskPpg", "unloaded"}));
}

} // namespace
