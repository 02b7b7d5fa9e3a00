// The two confirmation dialogs, shown modally and answered by the scripted user, on the
// three hosts' capabilities.
#include "dialogs/dlgConfirmSecurity.h"
#include "dialogs/dlgConfirmStampActionProperty.h"

#include "tests/dialogs/form_picture_check.h"
#include "tests/dialogs/hosted_stamp_fixture.h"

#include "platform/ui/forms/headless_display.h"

#include <array>
#include <sstream>

namespace {

using zm::forms::Form;
using zm::forms::ScriptedUser;
using Checks = std::array<bool, 3>;   // protect, version up, version-up protect

// Tests how the two dialogs pass check states in and out. The caller builds the form on the add-in
// object, sets the check objects, shows the form modally, then reads m_bOK and the same objects.
// Loading copies the objects into the boxes, and only OK copies the boxes back. The user's part is
// a handler queued with OnModal, which has to be in place before Show, because Show returns only
// when the dialog is closed. Preset and Read work on the objects, not on the boxes.
class ConfirmTest : public HostedStampTest {
protected:
    void TearDown() override
    {
        // Both forms go before the base fixture is taken down, as they were built on its add-in
        // object.
        security.RemoveForm();
        clear.RemoveForm();
        HostedStampTest::TearDown();
    }
    void Preset(Checks c)
    {
        security.m_objStampProtectCheck()->Bool(c[0]);
        security.m_objStampVersionUpCheck()->Bool(c[1]);
        security.m_objStampVersionUpProtectCheck()->Bool(c[2]);
    }
    Checks Read()
    {
        return {security.m_objStampProtectCheck()->Bool(), security.m_objStampVersionUpCheck()->Bool(),
                security.m_objStampVersionUpProtectCheck()->Bool()};
    }

    dlgConfirmSecurity security;
    dlgConfirmStampActionProperty clear;
};

struct HostCase {
    const char* name;
    // A factory, so that each test gets a host operation object of its own.
    std::function<std::unique_ptr<IZmStampOpe>()> make;
    Checks enabled;
};

class SecurityOnHosts : public ConfirmTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(SecurityOnHosts, EnablesTheBoxesByTheHostAndGivesDisabledOnesBackAsPreset)
{
    Connect(GetParam().make());
    security.BuildForm(m_stamp.Get());
    Preset({true, false, true});
    Checks enabled{};
    // The enabled states are read in here because the form is unloaded once Show returns.
    user->OnModal(u"dlgConfirmSecurity", [&](Form& f) {
        enabled = {security.chkStampProtect.Enabled(), security.chkStampVersionUp.Enabled(),
                   security.chkStampVersionUpProtect.Enabled()};
        // The user ticks what can be ticked: version up, the one preset clear.
        if (security.chkStampVersionUp.Enabled()) ScriptedUser::Tick(f, u"chkStampVersionUp", true);
        ScriptedUser::Click(f, u"OKButton");
    });
    security.Show(zm::forms::vbModal);
    EXPECT_EQ(enabled, GetParam().enabled);
    EXPECT_TRUE(security.m_bOK());
    // Only the version-up box can differ from the preset, and only where the host enables it: Word
    // gives true, true, true, while Excel and PowerPoint give true, false, true. The third stays
    // true on Excel although its box is disabled there.
    EXPECT_EQ(Read(), (Checks{true, GetParam().enabled[1], true}));
    EXPECT_FALSE(security.IsLoaded());
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
}

INSTANTIATE_TEST_SUITE_P(Hosts, SecurityOnHosts, ::testing::Values(
    HostCase{"Word", [] { return std::make_unique<CZmStampOpeWord>(); }, {true, true, true}},
    HostCase{"Excel", [] { return std::make_unique<CZmStampOpeExcel>(); }, {true, false, false}},
    HostCase{"PowerPoint", [] { return std::make_unique<CZmStampOpePowerPoint>(); }, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    void (*leave)(Form&);
};

class SecurityLeft : public ConfirmTest, public ::testing::WithParamInterface<LeaveCase> {};

// The ticks reverse the first two presets, so a form that wrote back without OK would be noticed.
TEST_P(SecurityLeft, KeepsThePresetAndReportsNoOK)
{
    Connect(std::make_unique<CZmStampOpeWord>());
    security.BuildForm(m_stamp.Get());
    Preset({false, true, false});
    user->OnModal(u"dlgConfirmSecurity", [](Form& f) {
        ScriptedUser::Tick(f, u"chkStampProtect", true);
        ScriptedUser::Tick(f, u"chkStampVersionUp", false);
        GetParam().leave(f);
    });
    security.Show(zm::forms::vbModal);
    EXPECT_FALSE(security.m_bOK());
    EXPECT_EQ(Read(), (Checks{false, true, false}));
    // No modal showing came up without a handler waiting for it.
    EXPECT_TRUE(user->Unanswered().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, SecurityLeft, ::testing::Values(
    LeaveCase{"Cancel", [](Form& f) { ScriptedUser::Click(f, u"CancelButton"); }},
    LeaveCase{"CloseBox", [](Form& f) { ScriptedUser::Close(f); }},
    // Neither button answers Esc: the key leaves the dialog open, the close box then ends it.
    LeaveCase{"EscapeThenCloseBox", [](Form& f) {
        f.UserPressEscape();
        EXPECT_TRUE(f.IsVisible());
        ScriptedUser::Close(f);
    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfirmTest, EachShowingStartsWithoutOKAndWithThatShowingsPreset)
{
    Connect(std::make_unique<CZmStampOpeWord>());
    security.BuildForm(m_stamp.Get());
    Preset({true, true, true});
    user->OnModal(u"dlgConfirmSecurity", [](Form& f) { ScriptedUser::Click(f, u"OKButton"); });
    security.Show(zm::forms::vbModal);
    ASSERT_TRUE(security.m_bOK());
    Preset({false, true, false});
    // Starts as true so that a handler that never ran would fail the check below.
    bool okDuringSecond = true;
    Checks shown{};
    user->OnModal(u"dlgConfirmSecurity", [&](Form& f) {
        okDuringSecond = security.m_bOK();
        // A box value of 1 means ticked.
        shown = {security.chkStampProtect.Value() == 1, security.chkStampVersionUp.Value() == 1,
                 security.chkStampVersionUpProtect.Value() == 1};
        ScriptedUser::Close(f);
    });
    security.Show(zm::forms::vbModal);
    EXPECT_FALSE(okDuringSecond);
    EXPECT_EQ(shown, (Checks{false, true, false}));
    EXPECT_FALSE(security.m_bOK());
}

// Form_Load fails for lack of a host, but the error ends in a message box naming the procedure;
// the dialog still opens and Cancel still closes it.
TEST_F(ConfirmTest, WithoutAHostTheLoadShowsTheErrorBoxAndTheDialogStillAnswers)
{
    security.BuildForm(m_stamp.Get());   // never connected: no host operation object
    user->OnModal(u"dlgConfirmSecurity", [](Form& f) { ScriptedUser::Click(f, u"CancelButton"); });
    security.Show(zm::forms::vbModal);
    EXPECT_FALSE(security.m_bOK());
    auto texts = BoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(u"dlgConfirmSecurity.Form_Load"), std::u16string::npos);
}

TEST_F(ConfirmTest, TheCheckObjectsCanBeTheCallersOwn)
{
    auto mine = std::make_shared<CZm_Check>();
    // Given a shared_ptr, the dialog keeps that very object, so the caller can read the result
    // through its own pointer.
    security.m_objStampProtectCheck(mine);
    CZm_Check ticked;
    ticked.Bool(true);
    security.m_objStampVersionUpCheck(ticked);   // let copies the state
    EXPECT_EQ(security.m_objStampProtectCheck(), mine);
    EXPECT_TRUE(security.m_objStampVersionUpCheck()->Bool());
}

struct HeadlessCase {
    const char* name;
    // Without a value the display has no prepared answer and closes the dialog, which counts as
    // not OK.
    std::optional<zm::ui::MsgBoxResult> answer;
    bool ok;
};

class SecurityHeadless : public ConfirmTest, public ::testing::WithParamInterface<HeadlessCase> {};

TEST_P(SecurityHeadless, AnswersWithoutWaiting)
{
    Connect(std::make_unique<CZmStampOpeWord>());
    std::ostringstream told;
    // Takes over from the scripted user until the test ends. It is declared after the stream it
    // writes to and so is destroyed before it.
    zm::system::ScopedPort<zm::forms::FormDisplay> headless(
        std::make_shared<zm::forms::HeadlessDisplay>(GetParam().answer, &told));
    security.BuildForm(m_stamp.Get());
    Preset({true, false, false});
    security.Show(zm::forms::vbModal);
    EXPECT_EQ(security.m_bOK(), GetParam().ok);
    // Nothing changes a box here, so even OK writes back just the preset.
    EXPECT_EQ(Read(), (Checks{true, false, false}));
    EXPECT_NE(told.str().find("セキュリティ指定確認"), std::string::npos) << told.str();
}

INSTANTIATE_TEST_SUITE_P(Answers, SecurityHeadless, ::testing::Values(
    HeadlessCase{"NoAnswerClosesIt", std::nullopt, false},
    HeadlessCase{"AnswerOk", zm::ui::MsgBoxResult::OK, true},
    HeadlessCase{"AnswerCancel", zm::ui::MsgBoxResult::Cancel, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfirmTest, ClearTargetIsAlwaysEnabledAndWrittenBackOnOKOnly)
{
    // PowerPoint is the host on which every box of the security dialog is disabled; this dialog's
    // box does not depend on that.
    Connect(std::make_unique<CZmStampOpePowerPoint>());
    clear.BuildForm(m_stamp.Get());
    clear.m_objStampActionTargetClearCheck()->Bool(true);
    user->OnModal(u"dlgConfirmStampActionProperty", [this](Form& f) {
        EXPECT_TRUE(clear.chkStampActionTargetClear.Enabled());
        EXPECT_EQ(clear.chkStampActionTargetClear.Value(), 1);
        ScriptedUser::Tick(f, u"chkStampActionTargetClear", false);
        ScriptedUser::Click(f, u"CancelButton");
    });
    clear.Show(zm::forms::vbModal);
    EXPECT_FALSE(clear.m_bOK());
    EXPECT_TRUE(clear.m_objStampActionTargetClearCheck()->Bool());
    // The cancelled untick was dropped, so this showing starts from true again; Alt+C makes it
    // false and OK writes that back.
    user->OnModal(u"dlgConfirmStampActionProperty", [](Form& f) {
        f.UserAccessKey(u'C');   // Alt+C toggles the box
        ScriptedUser::Click(f, u"OKButton");
    });
    clear.Show(zm::forms::vbModal);
    EXPECT_TRUE(clear.m_bOK());
    EXPECT_FALSE(clear.m_objStampActionTargetClearCheck()->Bool());
}

TEST_F(ConfirmTest, PicturesHaveNoLayoutFaults)
{
    Connect(std::make_unique<CZmStampOpeWord>());
    security.BuildForm(m_stamp.Get());
    Preset({true, false, true});
    ExpectFormPicture(security, "dlgConfirmSecurity");
    clear.BuildForm(m_stamp.Get());
    ExpectFormPicture(clear, "dlgConfirmStampActionProperty");
}

} // namespace
