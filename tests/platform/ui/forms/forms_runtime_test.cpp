// The form runtime's semantics: events inside assignments, load on touch, modal showing,
// unloading, keys, focus and the headless display.
#include "tests/platform/ui/forms/sample_form.h"

#include "platform/com/com_error.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/forms/headless_display.h"
#include "platform/ui/forms/scripted_user.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace zm::forms::testing {
namespace {

using Log = std::vector<std::string>;

class FormsRuntime : public ::testing::Test {
protected:
    // The order of these members matters: the display port is built from user, and the form is
    // destroyed first, while the scripted display is still installed.
    std::shared_ptr<ScriptedUser> user = std::make_shared<ScriptedUser>();
    zm::system::ScopedPort<FormDisplay> display{user};
    SampleForm form;

    // Loads and shows the form modeless, then forgets the events of that.
    void ShowQuietly()
    {
        // Showing leaves the focus on txtName, which is why later logs begin with
        // txtName_LostFocus when another control is used.
        form.Show();
        form.log.clear();
    }
};

struct Assignment {
    const char* name;
    std::function<void(SampleForm&)> assign;
    // Events expected between the "before" and "after" marks, in order; an empty list means that
    // the assignment must stay silent.
    Log events;
};

// Uses WithParamInterface because FormsRuntime already derives from Test, and TestWithParam would
// bring in a second Test base.
class EventsInsideAssignment : public FormsRuntime, public ::testing::WithParamInterface<Assignment> {};

// The marks prove that events run inside the setter. TextFiresChange must log before,
// txtName_Change, after; an event put off until later would miss its place ahead of "after".
TEST_P(EventsInsideAssignment, FireBeforeTheAssignmentReturns)
{
    ShowQuietly();
    form.log.push_back("before");
    GetParam().assign(form);
    form.log.push_back("after");
    Log expected{"before"};
    expected.insert(expected.end(), GetParam().events.begin(), GetParam().events.end());
    expected.push_back("after");
    EXPECT_EQ(form.log, expected);
}

// The silent rows assign what the design already holds: an unchecked box and the text "design".
// The cancel button's row goes furthest, since its click handler unloads the whole form before the
// assignment returns; the log survives because it belongs to the form object, not to the loaded
// window.
INSTANTIATE_TEST_SUITE_P(Kinds, EventsInsideAssignment, ::testing::Values(
    Assignment{"CheckValueFiresClick", [](SampleForm& f) { f.chkOption.Value(vbChecked); }, {"chkOption_Click"}},
    Assignment{"CheckSameValueFiresNothing", [](SampleForm& f) { f.chkOption.Value(vbUnchecked); }, {}},
    Assignment{"TextFiresChange", [](SampleForm& f) { f.txtName.Text(u"new"); }, {"txtName_Change"}},
    Assignment{"SameTextFiresNothing", [](SampleForm& f) { f.txtName.Text(u"design"); }, {}},
    Assignment{"ComboListIndexFiresClick", [](SampleForm& f) { f.cmbEdit.ListIndex(1); }, {"cmbEdit_Click"}},
    Assignment{"ComboTextFiresChange", [](SampleForm& f) { f.cmbEdit.Text(u"typed"); }, {"cmbEdit_Change"}},
    Assignment{"ListTextSelectsAndFiresClick", [](SampleForm& f) { f.cmbList.Text(u"緑"); }, {"cmbList_Click"}},
    Assignment{"ListBoxIndexFiresClick", [](SampleForm& f) { f.lstItems.ListIndex(0); }, {"lstItems_Click"}},
    Assignment{"SliderValueFiresChangeOnly", [](SampleForm& f) { f.sldSize.Value(40); }, {"sldSize_Change"}},
    Assignment{"OptionFiresClickOfTheChosenOnly", [](SampleForm& f) { f.optB.Value(true); }, {"optB_Click"}},
    Assignment{"ButtonValueFiresClick", [](SampleForm& f) { f.cmdCancel.Value(true); },
               {"cmdCancel_Click", "Form_QueryUnload 1", "Form_Unload"}},
    Assignment{"TabFiresClick", [](SampleForm& f) { f.tabPages.Tab(1); }, {"tabPages_Click"}},
    Assignment{"FocusFiresLostThenGot", [](SampleForm& f) { f.chkOption.SetFocus(); },
               {"txtName_LostFocus", "chkOption_GotFocus"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A user's action moves the focus first and then changes the value, so each control logs GotFocus
// before its own event. Moving the slider also fires Scroll, which assigning its Value does not.
TEST_F(FormsRuntime, UserActionsFireWhatAUsersWould)
{
    ShowQuietly();
    ScriptedUser::MoveSlider(form, u"sldSize", 35);
    ScriptedUser::Tick(form, u"chkOption", true);
    ScriptedUser::Choose(form, u"cmbList", u"青");
    EXPECT_EQ(form.log, (Log{"txtName_LostFocus", "sldSize_GotFocus", "sldSize_Scroll", "sldSize_Change",
                             "sldSize_LostFocus", "chkOption_GotFocus", "chkOption_Click", "chkOption_LostFocus",
                             "cmbList_GotFocus", "cmbList_Click"}));
    EXPECT_EQ(form.sldSize.Value(), 35);
    EXPECT_EQ(form.chkOption.Value(), vbChecked);
    EXPECT_EQ(form.cmbList.Text(), u"青");
}

TEST_F(FormsRuntime, TypingFiresKeysAndChangeAndAKeyPressCanRefuseACharacter)
{
    ShowQuietly();
    // Typing replaces the old text, so the first Change comes from clearing "design" before any
    // key. The letter a (97) is accepted and fires Change; x (120) gets as far as KeyPress, is
    // refused there, and so no Change follows it.
    ScriptedUser::Type(form, u"txtName", u"ax");
    EXPECT_EQ(form.txtName.Text(), u"a");
    EXPECT_EQ(form.log, (Log{"txtName_Change", "txtName_KeyDown 255", "txtName_KeyPress 97", "txtName_Change",
                             "txtName_KeyDown 255", "txtName_KeyPress 120"}));
}

TEST_F(FormsRuntime, EnterIsALineBreakInAMultiLineBoxAndTheDefaultButtonElsewhere)
{
    ShowQuietly();
    ScriptedUser::Type(form, u"txtMemo", u"X\r\nY");
    EXPECT_EQ(form.txtMemo.Text(), u"X\r\nY");
    // Still being loaded shows that the line break typed in the memo did not press the default
    // button.
    EXPECT_TRUE(form.IsLoaded());
    ScriptedUser::PressKey(form, u"txtName", vbKeyReturn);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(form.m_bOK);
}

// The focused control sees the key first, as KeyDown 27, and only then is the cancel button
// clicked. Its unload comes from code, hence mode 1 in QueryUnload.
TEST_F(FormsRuntime, EscPressesTheCancelButton)
{
    ShowQuietly();
    form.UserPressEscape();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(form.m_bOK);
    EXPECT_EQ(form.log, (Log{"txtName_KeyDown 27", "cmdCancel_Click", "Form_QueryUnload 1", "Form_Unload"}));
}

TEST_F(FormsRuntime, AccessKeysActOnTheirControlsAndALabelPassesTheFocusOn)
{
    ShowQuietly();
    form.UserAccessKey(u'o');
    EXPECT_EQ(form.chkOption.Value(), vbChecked);
    form.UserAccessKey(u'N');
    // The label cannot hold the focus itself, so its access key must end on the text box.
    EXPECT_EQ(form.ActiveControl(), &form.txtName);
}

TEST_F(FormsRuntime, TabOrderSkipsWhatCannotTakeTheFocus)
{
    ShowQuietly();
    form.chkOption.Enabled(false);
    EXPECT_EQ(form.ActiveControl(), &form.txtName);
    form.UserTab();
    EXPECT_EQ(form.ActiveControl(), &form.txtMemo);
    form.UserTab();
    EXPECT_EQ(form.ActiveControl(), &form.optA);   // chkOption is disabled
    // The argument true tabs backwards, and the disabled check box must be skipped in that
    // direction as well.
    form.UserTab(true);
    EXPECT_EQ(form.ActiveControl(), &form.txtMemo);
}

// The scripted user throws std::logic_error where a real user could not act, so a test script
// cannot pass by using a control that is out of reach.
TEST_F(FormsRuntime, TheUserCannotActOnDisabledHiddenOrOtherTabsControls)
{
    ShowQuietly();
    form.cmdOK.Enabled(false);
    EXPECT_THROW(ScriptedUser::Click(form, u"cmdOK"), std::logic_error);
    form.chkOption.Visible(false);
    EXPECT_THROW(ScriptedUser::Tick(form, u"chkOption", true), std::logic_error);
    EXPECT_THROW(ScriptedUser::Click(form, u"chkOnPage1"), std::logic_error);
    // The same click that was refused above succeeds once the control's tab is in front.
    ScriptedUser::SelectTab(form, u"tabPages", 1);
    ScriptedUser::Click(form, u"chkOnPage1");
    EXPECT_EQ(form.chkOnPage1.Value(), vbChecked);
    EXPECT_THROW(ScriptedUser::Click(form, u"cmdNone"), std::logic_error);
    // Enabled again so that the last refusal can only come from the form being hidden.
    form.cmdOK.Enabled(true);
    form.Hide();
    EXPECT_THROW(ScriptedUser::Click(form, u"cmdOK"), std::logic_error);
}

struct BadValue {
    const char* name;
    std::function<void(SampleForm&)> assign;
};

// Each row must be refused whole: the error is raised, the old value stays and no event fires.
class InvalidPropertyValue : public FormsRuntime, public ::testing::WithParamInterface<BadValue> {};

TEST_P(InvalidPropertyValue, Raises380AndKeepsTheValue)
{
    ShowQuietly();
    try {
        GetParam().assign(form);
        // Reached only when the setter accepted the value; without it a missing error would go
        // unnoticed.
        FAIL() << "no error";
    } catch (const ComError& e) {
        // Visual Basic run-time errors are carried as 0x800A0000 plus their number, so 380
        // (invalid property value) becomes 0x800A017C.
        EXPECT_EQ(e.Number(), MakeHresult(0x800A0000u + 380));
    }
    // An index of -1 means that nothing is selected, which is how both lists start.
    EXPECT_EQ(form.cmbEdit.ListIndex(), -1);
    EXPECT_EQ(form.lstItems.ListIndex(), -1);
    EXPECT_EQ(form.sldSize.Value(), 30);
    EXPECT_TRUE(form.log.empty());
}

// Several rows sit just beyond a limit: cmbEdit holds three items, so 3 is the first index past
// the end, and -2 is the first below the -1 that stands for no selection.
INSTANTIATE_TEST_SUITE_P(Values, InvalidPropertyValue, ::testing::Values(
    BadValue{"ListIndexPastTheEnd", [](SampleForm& f) { f.cmbEdit.ListIndex(3); }},
    BadValue{"ListIndexBelowNone", [](SampleForm& f) { f.lstItems.ListIndex(-2); }},
    BadValue{"ListTextNotAnItem", [](SampleForm& f) { f.cmbList.Text(u"黄"); }},
    BadValue{"SliderAboveMax", [](SampleForm& f) { f.sldSize.Value(61); }},
    BadValue{"CheckValueThree", [](SampleForm& f) { f.chkOption.Value(3); }},
    BadValue{"TabNotThere", [](SampleForm& f) { f.tabPages.Tab(2); }},
    BadValue{"IconNotInTheList", [](SampleForm& f) { f.lvwRows.AddItem(u"1", 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormsRuntime, TouchingAControlOfAnUnloadedFormLoadsItHidden)
{
    // Asking IsLoaded does not load the form; reading a control's property on the next line does.
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(form.txtName.Text(), u"design");
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_FALSE(form.IsVisible());
    // Loading alone runs Form_Load but no Form_Activate, and the display hears nothing because no
    // window was shown.
    EXPECT_EQ(form.log, (Log{"Form_Load"}));
    EXPECT_EQ(Form::LoadedForms(), (std::vector<Form*>{&form}));
    EXPECT_TRUE(user->Events().empty());
}

TEST_F(FormsRuntime, EveryLoadStartsFromTheDesignWhileTheFormsOwnStateStays)
{
    // This first touch loads the form, so Form_Load has already run before m_bOK is set below.
    form.txtName.Text(u"edited");
    form.cmbEdit.AddItem(u"four");
    form.m_bOK = true;
    form.Unload();
    EXPECT_TRUE(form.m_bOK);   // unloading keeps the form object's members
    // This must be checked before the next line, where reading txtName loads the form again.
    EXPECT_TRUE(Form::LoadedForms().empty());
    EXPECT_EQ(form.txtName.Text(), u"design");
    // The design has three items; the fourth, added at run time, went with the old load.
    EXPECT_EQ(form.cmbEdit.ListCount(), 3);
    EXPECT_FALSE(form.m_bOK);   // the new load ran Form_Load
}

// Callers rely on this to read a dialog's result after it has closed: m_bOK is a plain member, so
// reading it does not load the form again.
TEST_F(FormsRuntime, ModalShowReturnsAfterTheFormUnloadsAndKeepsItsResults)
{
    // The script is registered before Show, because a modal Show does not return until the form is
    // gone. It is looked up by the form's name.
    user->OnModal(u"frmSample", [](Form& f) {
        ScriptedUser::Type(f, u"txtName", u"ok");
        ScriptedUser::Click(f, u"cmdOK");
    });
    form.Show(vbModal);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(form.m_bOK);
    // The whole life of a modal form in order. Typing "ok" logs one Change for clearing the old
    // text and then one per letter, 111 and 107; txtName gets no second GotFocus because it
    // already had the focus.
    EXPECT_EQ(form.log, (Log{"Form_Load", "Form_Activate", "txtName_GotFocus", "txtName_Change", "txtName_KeyDown 255",
                             "txtName_KeyPress 111", "txtName_Change", "txtName_KeyDown 255", "txtName_KeyPress 107",
                             "txtName_Change", "txtName_LostFocus", "cmdOK_GotFocus", "cmdOK_Click",
                             "Form_QueryUnload 1", "Form_Unload"}));
    EXPECT_EQ(user->Events(), (std::vector<ScriptedUser::Event>{{u"frmSample", "shown modal"}, {u"frmSample", "unloaded"}}));
    EXPECT_TRUE(user->Unanswered().empty());
}

TEST_F(FormsRuntime, TheCloseBoxUnloadsWithItsModeUnlessQueryUnloadRefuses)
{
    ShowQuietly();
    form.refuseClose = 1;
    ScriptedUser::Close(form);
    EXPECT_TRUE(form.IsVisible());
    form.refuseClose = 0;
    ScriptedUser::Close(form);
    EXPECT_FALSE(form.IsLoaded());
    // Mode 0 stands for the close box, where code that unloads the form gives 1. The first
    // QueryUnload has no Unload after it because it was refused.
    EXPECT_EQ(form.log, (Log{"Form_QueryUnload 0", "Form_QueryUnload 0", "Form_Unload"}));
}

TEST_F(FormsRuntime, AModalFormNobodyAnswersIsClosedAndRecordedInsteadOfHanging)
{
    // No script was registered for this form, so the display closes it and notes its name; a test
    // can then detect a dialog it did not expect.
    form.Show(vbModal);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(user->Unanswered(), (std::vector<std::u16string>{u"frmSample"}));
}

TEST_F(FormsRuntime, ShowingModallyAFormShownModelessIsRefused)
{
    form.Show();
    EXPECT_THROW(form.Show(vbModal), ComError);
}

TEST_F(FormsRuntime, ZOrderRequestsReachTheDisplay)
{
    form.Show();
    form.ZOrder(WindowOrder::TopMost);
    form.ZOrder(WindowOrder::Top);
    // Only the latest request is compared, so this also shows that Top is passed on after TopMost.
    EXPECT_EQ(user->Events().back(), (ScriptedUser::Event{u"frmSample", "top"}));
}

struct HeadlessCase {
    const char* name;
    // The answer given in advance; without one the display presses the form's default button or,
    // if there is none, uses the close box.
    std::optional<zm::ui::MsgBoxResult> answer;
    bool withDefault;
    bool ok;
    // A fragment to look for in the display's message, so the rest of the wording may change.
    const char* told;
};

class Headless : public ::testing::TestWithParam<HeadlessCase> {};

TEST_P(Headless, AnswersAModalFormAtOnceAndSaysHow)
{
    std::ostringstream out;
    // The display writes to this stream through a pointer, so the stream is declared first and
    // outlives it.
    zm::system::ScopedPort<FormDisplay> display(std::make_shared<HeadlessDisplay>(GetParam().answer, &out));
    struct NoDefault : SampleForm {
        // The base design runs first because it creates the buttons and their roles; clearing the
        // roles before it would have no effect.
        void Design() override { SampleForm::Design(); SetDefaultButton(nullptr); SetCancelButton(nullptr); }
    };
    std::unique_ptr<SampleForm> form = GetParam().withDefault ? std::make_unique<SampleForm>() : std::make_unique<NoDefault>();
    form->Show(vbModal);
    EXPECT_FALSE(form->IsLoaded());
    EXPECT_EQ(form->m_bOK, GetParam().ok);
    EXPECT_NE(out.str().find(GetParam().told), std::string::npos) << out.str();
}

// The third row has no default button, so OK can only be found by its caption. The fourth has one,
// and the given answer must win over it, leaving m_bOK false.
INSTANTIATE_TEST_SUITE_P(Answers, Headless, ::testing::Values(
    HeadlessCase{"DefaultButton", std::nullopt, true, true, "with its button \"OK\""},
    HeadlessCase{"NoDefaultButtonCloses", std::nullopt, false, false, "by its close box"},
    HeadlessCase{"AnswerOkFindsTheButtonByCaption", zm::ui::MsgBoxResult::OK, false, true, "\"OK\" (--answer)"},
    HeadlessCase{"AnswerCancel", zm::ui::MsgBoxResult::Cancel, true, false, "\"キャンセル\" (--answer)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zm::forms::testing
