// The toolbar and the menu over the host's command bars, driven through the add-in
// object as the host runs it: built at connection, found again at the next start,
// removed only when the user unloads the add-in; clicks reach the add-in object;
// the enabling rules, the repair of an old toolbar and the reported build failures.
#include "addin/commandbars/CZmStampMenuBar.h"
#include "addin/commandbars/CZmStampToolBar.h"
#include "addin/commandbars/face_bitmaps.h"
#include "fake_com_add_in.h"
#include "tests/addin/zm_stamp_fixture.h"

#include "host/commandbars/command_bar_button.h"
#include "host/commandbars/command_bar_combo_box.h"
#include "host/commandbars/command_bar_popup.h"
#include "host/commandbars/command_bar_set.h"
#include "host/memory/memory_application.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/office_constants.h"
#include "platform/system/message_pump.h"
#include "platform/ui/memory_clipboard.h"

#include <functional>

using namespace zm::host;
using zm::system::ScopedPort;

namespace {

// Both lists are compared whole with what Tags returns, so their order is the order of the
// controls on the bar. Toolbar tags start with "@" and menu tags with "#", which keeps the two
// controls for one command apart when a search covers every bar.
const std::vector<std::u16string> kToolBarTags{u"@STAMP",     u"@STAMPS",     u"@STAMP-PROP",
                                               u"@USER-PROP", u"@DOCUMENT-PROP", u"@STAMP-INFO",
                                               u"@UNPROTECT", u"@PROTECT",    u"@HELP"};
const std::vector<std::u16string> kMenuTags{u"#STAMP",      u"#STAMP-PROP",      u"#USER-PROP",    u"#DOCUMENT-PROP",
                                            u"#STAMP-INFO", u"#UNPROTECT",       u"#PROTECT",      u"#REBUILD-TOOLBAR",
                                            u"#OUTOF-POS01", u"#HELP",           u"#ABOUT"};
// Put on the clipboard before each test, because building pastes button faces and has to leave the
// user's content as it was.
const ByteArray kUserText{'n', 'o', 't', 'e', 0};

// Plays the host around the add-in object. The bars live in a file between calls of Run, so a test
// can go through several starts; settings, log and hooks have to be set before the Run they are
// meant for.
class Bars : public ZmStampTest {
protected:
    void SetUp() override
    {
        ZmStampTest::SetUp();
        m_barFile = m_root / "Word.commandbars";
        ASSERT_EQ(m_clipboard->SetData(13, kUserText), S_OK);
    }

    // One start of the host: its bars of the last run, the add-in connected, `work`,
    // the add-in disconnected with `mode`, the bars kept.
    void Run(const std::function<void(CommandBarSet&)>& work, std::int32_t mode = 0)
    {
        // Each start gets a new set filled from the file, so whatever it finds from an earlier
        // start has really been saved.
        m_set = CommandBarSet::Create(HostKind::Word);
        ASSERT_EQ(m_set->Load(m_barFile), u"");
        // Attached after Load, so nothing that loading does is counted or made to fail.
        m_set->SetCallLog(m_log);
        m_set->SetErrorReporter([this](const std::u16string& text) { m_hostReports.push_back(text); });
        auto state = std::make_shared<memory::HostState>();
        state->commandBars = m_set->CommandBars();
        state->visible = m_visible;
        // The hook comes after the load and before the connection, so the add-in meets the bars it
        // places as if they had been there already.
        if (m_prepare)
            m_prepare(*m_set);
        m_stamp = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, Factories()));
        m_stamp->Connection(memory::MakeMemoryApplication(state), m_addIn, nullptr);
        work(*m_set);
        m_stamp->Disconnection(mode);
        m_stamp = nullptr;
        m_set->DisconnectSinks();
        // Saved after the disconnection, so bars the add-in took away are also gone at the next
        // start.
        m_set->Save(m_barFile);
    }

    // Gives null when no bar has exactly this name, which the removal checks rely on.
    ComPtr<ICommandBar> ToolBar(CommandBarSet& set)
    {
        auto bars = set.CommandBars();
        for (int i = 1; i <= bars->Count(); ++i)
            if (bars->Item(i)->Name() == u"Perlinde")
                return bars->Item(i);
        return {};
    }
    // The menu is found by its tag on the Tools bar, not by its caption; null when it is not
    // there.
    ComPtr<ICommandBar> Popup(CommandBarSet& set)
    {
        auto popup = QueryAs<ICommandBarPopup>(set.CommandBars()->Item(std::u16string(u"Tools"))->FindControl(u"#PERLINDE"));
        return popup ? popup->CommandBar() : nullptr;
    }
    static std::vector<std::u16string> Tags(const ComPtr<ICommandBar>& bar)
    {
        std::vector<std::u16string> tags;
        // The bar is tested in the condition, so a missing one gives an empty list and a readable
        // mismatch instead of a crash.
        for (int i = 1; bar && i <= bar->Controls()->Count(); ++i)
            tags.push_back(bar->Controls()->Item(i)->Tag());
        return tags;
    }
    void WriteSettings(const std::string& lines) { Write(Data() / "#ZmStamp.USR", lines); }
    // Searches inside each text, so a test needs to know only the part that names the place of the
    // error.
    bool BoxMentions(const std::u16string& text)
    {
        for (const auto& t : BoxTexts())
            if (t.find(text) != std::u16string::npos)
                return true;
        return false;
    }

    std::filesystem::path m_barFile;
    std::shared_ptr<CommandBarSet> m_set;
    memory::CallLogPtr m_log = std::make_shared<memory::CallLog>();
    std::vector<std::u16string> m_hostReports;
    ComPtr<ICOMAddIn> m_addIn = MakeHostObject<FakeComAddIn>();
    bool m_visible = true;
    std::function<void(CommandBarSet&)> m_prepare;
    std::shared_ptr<zm::ui::MemoryClipboard> m_clipboard = std::make_shared<zm::ui::MemoryClipboard>();
    // Set up from the member above it, so the two must keep this order. The memory clipboard stays
    // in place as long as the fixture lives.
    ScopedPort<zm::ui::ClipboardPort> m_useClipboard{m_clipboard};
    // Records the waits and DoEvents calls, so a test can check how the menu build waits.
    std::shared_ptr<zm::system::FakeMessagePump> m_pump = std::make_shared<zm::system::FakeMessagePump>();
    ScopedPort<zm::system::MessagePump> m_usePump{m_pump};
};

TEST_F(Bars, BuiltOnceFoundAgainAtTheNextStartAndRemovedWhenTheUserUnloads)
{
    // This run ends with mode 0, which leaves the bars for the next start. The later runs pass 1,
    // the user's unloading, which removes them.
    Run([&](CommandBarSet& set) {
        auto bar = ToolBar(set);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->Position(), msoBarTop);
        EXPECT_EQ(Tags(bar), kToolBarTags);
        EXPECT_EQ(Tags(Popup(set)), kMenuTags);
        auto stamp = QueryAs<ICommandBarButton>(bar->FindControl(u"@STAMP"));
        EXPECT_EQ(stamp->Caption(), u"スタンプ");
        EXPECT_EQ(stamp->Style(), msoButtonIcon);
        EXPECT_EQ(stamp->OnAction(), u"!<Ardelix.dsrWord>");
        // Built with the plain face, then shown with the selected stamp's.
        EXPECT_EQ(stamp->Parameter(), zm::text::FromUtf8(std::to_string(m_stamp->StampPictureID())));
        EXPECT_EQ(bar->FindControl(u"@STAMPS")->Width(), 200);
        EXPECT_EQ(QueryAs<ICommandBarComboBox>(bar->FindControl(u"@STAMPS"))->Text(), u"*");
        auto item = QueryAs<ICommandBarButton>(Popup(set)->FindControl(u"#STAMP"));
        EXPECT_EQ(item->Caption(), u"スタンプ(&S)");
        EXPECT_EQ(item->Style(), msoButtonCaption);
        EXPECT_TRUE(set.FindMenuItem({u"Tools", u"Perlinde", u"バージョン情報(&A)..."}));
    });
    // One face for each button, and the stamp button's again for the selected stamp.
    EXPECT_EQ(m_log->Count("CommandBarButton.PasteFace"), 9);
    // The user's clipboard is as it was.
    EXPECT_EQ(m_clipboard->Snapshot(), (zm::ui::ClipboardContent{{13, kUserText}}));
    // Cleared so that the second start is measured alone: it has to find its controls and neither
    // add, caption nor paste one.
    m_log->Clear();
    Run([&](CommandBarSet& set) {
        EXPECT_EQ(Tags(ToolBar(set)), kToolBarTags);
        EXPECT_EQ(Tags(Popup(set)), kMenuTags);
        EXPECT_EQ(m_log->Count("CommandBarControls.Add"), 0);
        EXPECT_EQ(m_log->Count("CommandBarButton.PasteFace"), 0);
        EXPECT_EQ(m_log->Count("CommandBarControl.SetCaption"), 0);
    }, 1);
    Run([&](CommandBarSet& set) {
        // This start built them again (the add-in is still registered), and unloading
        // took both away, the menu first.
        EXPECT_TRUE(ToolBar(set));
    }, 1);
    // The file is loaded with no add-in connected, so this shows what the last unloading left and
    // not what a new start would build.
    m_set = CommandBarSet::Create(HostKind::Word);
    ASSERT_EQ(m_set->Load(m_barFile), u"");
    EXPECT_FALSE(ToolBar(*m_set));
    EXPECT_FALSE(Popup(*m_set));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(Bars, ClicksReachTheAddInObject)
{
    Run([&](CommandBarSet& set) {
        m_stamp->NewStamp(u"承認");
        auto combo = QueryAs<ICommandBarComboBox>(set.FindControlAnywhere(u"@STAMPS"));
        // The new name joins the one entry already there and becomes item 2 of a list that counts
        // from 1.
        EXPECT_EQ(combo->ListCount(), 2);
        EXPECT_EQ(combo->List(2), u"承認");
        // Text typed into the combo box is selected unchanged.
        combo->SetText(u"承認");
        combo->Execute();
        EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"承認");

        auto check = QueryAs<ICommandBarButton>(set.FindControlAnywhere(u"#OUTOF-POS01"));
        EXPECT_EQ(check->State(), msoButtonUp);
        // Each click flips the setting and the item's state follows it, so two clicks end where
        // the test began.
        check->Execute();
        EXPECT_TRUE(m_stamp->UserBook().StampOutOfPos01());
        EXPECT_EQ(check->State(), msoButtonDown);
        check->Execute();
        EXPECT_FALSE(m_stamp->UserBook().StampOutOfPos01());
        EXPECT_EQ(check->State(), msoButtonUp);

        // Rebuilding the toolbar brings back a button the user deleted.
        ToolBar(set)->FindControl(u"@HELP")->Delete();
        set.FindControlAnywhere(u"#REBUILD-TOOLBAR")->Execute();
        EXPECT_EQ(Tags(ToolBar(set)), kToolBarTags);
        // The new toolbar's controls take the clicks.
        QueryAs<ICommandBarComboBox>(set.FindControlAnywhere(u"@STAMPS"))->SetText(u"*");
        // The control is looked up by its tag again because combo still belongs to the toolbar
        // that was replaced.
        set.FindControlAnywhere(u"@STAMPS")->Execute();
        EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"*");
    });
    // The message is evaluated only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(m_hostReports.empty()) << zm::text::ToUtf8(m_hostReports.front());
}

TEST_F(Bars, TheStampButtonFaceFollowsTheStampSwitchesAndIsPastedOnlyWhenItChanges)
{
    Run([&](CommandBarSet& set) {
        auto stamp = QueryAs<ICommandBarButton>(set.FindControlAnywhere(u"@STAMP"));
        // Leaves out the faces pasted while building, so the count below covers only the two calls
        // that follow.
        m_log->Clear();
        // The opposite of the present setting is taken, so the first call is a real change
        // whatever the default is.
        const bool approval = !m_stamp->StampApproval();
        const int number = approval ? 120 : 100;
        m_stamp->StampApproval(approval);
        // The button's parameter keeps the number of the face it shows, as text.
        EXPECT_EQ(stamp->Parameter(), zm::text::FromUtf8(std::to_string(number)));
        std::span<const std::uint8_t> face = FaceBitmap(number);
        EXPECT_EQ(stamp->Face(), ByteArray(face.begin(), face.end()));
        // The same value a second time must paste nothing, so the count stays at 1.
        m_stamp->StampApproval(approval);
        EXPECT_EQ(m_log->Count("CommandBarButton.PasteFace"), 1);
    });
}

struct EnableCase {
    const char* name;
    std::string setting;                   // a settings file line
    std::vector<std::u16string> disabled;  // the controls it disables, toolbar and menu
};

// Bars already brings the test base class, so only the parameter interface is added; TestWithParam
// would bring that base in twice.
class EnableRules : public Bars, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(EnableRules, FollowTheReadOnlySwitches)
{
    // A case may hold several lines joined by line breaks; the closing one is added here.
    WriteSettings(GetParam().setting + "\r\n");
    Run([&](CommandBarSet& set) {
        std::vector<std::u16string> disabled;
        // Walks the toolbar first and then the menu, so the expected lists have to name their
        // controls in that order.
        for (auto* tags : {&kToolBarTags, &kMenuTags})
            for (auto& tag : *tags)
                if (!set.FindControlAnywhere(tag)->Enabled())
                    disabled.push_back(tag);
        EXPECT_EQ(disabled, GetParam().disabled);
    });
}

// The last two cases differ in one line, the stamp name selector. With the six other switches off,
// the dialog's buttons stay enabled as long as the selector is on; turning it off disables them
// together with the combo box.
INSTANTIATE_TEST_SUITE_P(Bars, EnableRules, ::testing::Values(
    EnableCase{"AllOn", "StampLog=False", {}},
    EnableCase{"StampButton", "EditFlagTBStampButton=False", {u"@STAMP", u"#STAMP"}},
    EnableCase{"Selector", "EditFlagStampNameSelector=False", {u"@STAMPS"}},
    EnableCase{"DocumentProps", "EditFlagTBDocPropButton=False", {u"@DOCUMENT-PROP", u"#DOCUMENT-PROP"}},
    EnableCase{"StampInfo", "EditFlagTBStampInfoButton=False", {u"@STAMP-INFO", u"#STAMP-INFO"}},
    EnableCase{"Protection", "EditFlagTBProtectButton=False",
               {u"@UNPROTECT", u"@PROTECT", u"#UNPROTECT", u"#PROTECT"}},
    EnableCase{"UserDialog",
               "EditFlagUserOption=False\r\nEditFlagUserOptionAddInfo=False\r\nEditFlagSmartTag=False",
               {u"@USER-PROP", u"#USER-PROP"}},
    // The stamp name selector alone keeps the stamp dialog's buttons enabled.
    EnableCase{"StampDialogBySelectorAlone",
               "EditFlagDesign=False\r\nEditFlagDesignSlider=False\r\nEditFlagDesignStampPicture=False\r\n"
               "EditFlagSecurety=False\r\nEditFlagStampOption=False\r\nEditFlagStampName=False",
               {}},
    EnableCase{"StampDialog",
               "EditFlagDesign=False\r\nEditFlagDesignSlider=False\r\nEditFlagDesignStampPicture=False\r\n"
               "EditFlagSecurety=False\r\nEditFlagStampOption=False\r\nEditFlagStampName=False\r\n"
               "EditFlagStampNameSelector=False",
               {u"@STAMPS", u"@STAMP-PROP", u"#STAMP-PROP"}}),
    [](const ::testing::TestParamInfo<EnableCase>& info) { return std::string(info.param.name); });

TEST_F(Bars, ADisabledComboBoxStillShowsTheSelectedStamp)
{
    WriteSettings("EditFlagStampNameSelector=False\r\n");
    Run([&](CommandBarSet& set) {
        auto combo = QueryAs<ICommandBarComboBox>(set.FindControlAnywhere(u"@STAMPS"));
        EXPECT_FALSE(combo->Enabled());
        EXPECT_EQ(combo->Text(), u"*");
        // Disabling stops the user's choice but not the filling: the list still has its one entry.
        EXPECT_EQ(combo->ListCount(), 1);
    });
}

TEST_F(Bars, AToolbarOfAnEarlierMakeIsBuiltAnewWhereItWas)
{
    m_prepare = [](CommandBarSet& set) {
        auto old = set.CommandBars()->Add();
        old->SetName(u"Perlinde");
        // Left, row 3, top 40 and left 7 are picked to differ from a first build, which docks at
        // the top. Finding them again shows that they were carried over from the old toolbar.
        old->SetPosition(msoBarLeft);
        old->SetRowIndex(3);
        old->SetTop(40);
        old->SetLeft(7);
        old->Controls()->Add(msoControlButton)->SetTag(u"@STAMP");
        // Names compare exactly: this bar is not the toolbar.
        set.CommandBars()->Add()->SetName(u"perlinde");
    };
    Run([&](CommandBarSet& set) {
        auto bar = ToolBar(set);
        ASSERT_TRUE(bar);
        EXPECT_EQ(Tags(bar), kToolBarTags);
        EXPECT_EQ(bar->Position(), msoBarLeft);
        EXPECT_EQ(bar->RowIndex(), 3);
        EXPECT_EQ(bar->Top(), 40);
        EXPECT_EQ(bar->Left(), 7);
        // Each comparison adds 0 or 1, so the look-alike bar is counted: it must be neither taken
        // for the toolbar nor deleted.
        int named = 0;
        for (int i = 1; i <= set.CommandBars()->Count(); ++i)
            named += set.CommandBars()->Item(i)->Name() == u"perlinde";
        EXPECT_EQ(named, 1);
    });
}

TEST_F(Bars, TheMenuWaitsForTheToolsBarAndReportsTheLastTry)
{
    // The first three tries fail, the fourth finds the popup.
    m_log->FailOn("CommandBarControls.Add", kErrInvalidCall, 0, 3);
    Run([&](CommandBarSet& set) { EXPECT_EQ(Tags(Popup(set)), kMenuTags); });
    // Three failed tries cost three waits, 300 ms in all, with one DoEvents call for each. A
    // failure that a later try makes good is not reported.
    EXPECT_EQ(m_pump->sleptMilliseconds, 300u);
    EXPECT_EQ(m_pump->doEventsCalls, 3);
    EXPECT_TRUE(BoxTexts().empty());
}

struct BuildFailure {
    const char* name;
    std::string member;
    int skip, times;   // the calls that succeed first, then how many fail (-1: all)
    // Names the procedure and the point the build had reached, as the error box must show it.
    std::u16string location;
};

class BuildFailures : public Bars, public ::testing::WithParamInterface<BuildFailure> {};

TEST_P(BuildFailures, AreShownWithHowFarTheBuildCame)
{
    m_log->FailOn(GetParam().member, kErrInvalidCall, GetParam().skip, GetParam().times);
    // There is no work to do: the bars are built during the connection, so the fault has to be
    // armed before Run.
    Run([&](CommandBarSet&) {});
    // On failure there may be no box at all, so the message does not take the first text without
    // asking.
    EXPECT_TRUE(BoxMentions(GetParam().location)) << zm::text::ToUtf8(BoxTexts().empty() ? u"no box" : BoxTexts()[0]);
}

// The skips follow the building order, the menu before the toolbar. The eighth entry of kMenuTags
// is #REBUILD-TOOLBAR and the fourth of kToolBarTags is @USER-PROP; a control put in before either
// one shifts these numbers.
INSTANTIATE_TEST_SUITE_P(Bars, BuildFailures, ::testing::Values(
    // Every try at the popup fails: the last one is reported after 21.
    BuildFailure{"NoPopup", "CommandBarControls.Add", 0, -1, u"CZmStampMenuBar.BuildMenuBar(execPoint=4,21)"},
    // The popup search and seven items find nothing; the eighth item's search fails.
    BuildFailure{"RebuildItem", "CommandBar.FindControl", 8, 1, u"CZmStampMenuBar.BuildMenuBar(execPoint=80,0)"},
    // The toolbar, after the popup and its eleven items: the fourth control's caption.
    BuildFailure{"UserPropButton", "CommandBarControl.SetCaption", 12 + 3, 1, u"CZmStampToolBar.BuildToolBar113"}),
    [](const ::testing::TestParamInfo<BuildFailure>& info) { return std::string(info.param.name); });

TEST_F(Bars, IgnoringBuildErrorsSkipsTheFailingControlAndBuildsTheRest)
{
    WriteSettings("IgnoreErrorBuildToolbar=True\r\n");
    // The same fault as in the UserPropButton case above, so the two tests differ only in the
    // setting.
    m_log->FailOn("CommandBarControl.SetCaption", kErrInvalidCall, 12 + 3, 1);
    Run([&](CommandBarSet& set) {
        std::vector<std::u16string> expected = kToolBarTags;
        // The control whose caption failed must be gone completely, not left on the bar half made,
        // and the five after it must still follow.
        std::erase(expected, u"@USER-PROP");
        EXPECT_EQ(Tags(ToolBar(set)), expected);
    });
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(Bars, AnInvisibleHostAskedToSkipTheBarsGetsNone)
{
    // One variable carries both words. COMPAT_APPDATA has to stay in it, because
    // pub_GetAppDataFolder looks for it there and would otherwise read "User Shell Folders".
    m_environment->Set(u"Zelmarc_Perlinde", u"COMPAT_APPDATA INVISIBLE_SKIP_BUILD");
    m_visible = false;
    Run([&](CommandBarSet& set) {
        EXPECT_FALSE(ToolBar(set));
        EXPECT_FALSE(Popup(set));
    });
}

TEST_F(Bars, ASkippedToolbarBuildStillSetsTheFaceOfAnEarlierToolbarButTakesNoClicks)
{
    // Builds and saves a complete toolbar, so the next start finds one although its own build is
    // skipped.
    Run([&](CommandBarSet&) {});
    WriteSettings("SkipBuildToolbar=True\r\n");
    m_prepare = nullptr;
    Run([&](CommandBarSet& set) {
        auto stamp = QueryAs<ICommandBarButton>(set.FindControlAnywhere(u"@STAMP"));
        const bool approval = !m_stamp->StampApproval();
        m_stamp->StampApproval(approval);
        EXPECT_EQ(stamp->Parameter(), approval ? u"120" : u"100");
        auto combo = QueryAs<ICommandBarComboBox>(set.FindControlAnywhere(u"@STAMPS"));
        m_stamp->NewStamp(u"新");
        EXPECT_EQ(combo->ListCount(), 1);   // not refilled: the toolbar was not built
        combo->SetText(u"*");
        combo->Execute();
        // NewStamp had selected this stamp; it is still selected because the click with "*" did
        // not reach the add-in.
        EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"新");
    });
}

TEST_F(Bars, BeforeABuildTheRefreshesChangeAndReportNothingAndTheCheckItemRaises)
{
    // Made directly on the add-in object without Run, so there is no connected host and nothing
    // has been built.
    CZmStampMenuBar menu(*m_stamp);
    CZmStampToolBar toolbar(*m_stamp);
    EXPECT_NO_THROW(menu.SetEnableToolBar());
    EXPECT_NO_THROW(menu.RemoveMenuBar());
    EXPECT_NO_THROW(toolbar.RefreshToolBar());
    EXPECT_NO_THROW(toolbar.RemoveToolBar());
    EXPECT_THROW(menu.SetStampOutOfPos01(true), ComError);
    // Checked before the builds below, since those do fill the error box.
    EXPECT_TRUE(BoxTexts().empty());
    // Without a host to build in, the builds report it in the error box.
    toolbar.BuildToolBar(*m_stamp);
    // Neither build throws; each reports the point where it stopped, 0 for the toolbar and 2 for
    // the menu.
    menu.BuildMenuBar(*m_stamp);
    EXPECT_TRUE(BoxMentions(u"CZmStampToolBar.BuildToolBar0"));
    EXPECT_TRUE(BoxMentions(u"CZmStampMenuBar.BuildMenuBar(execPoint=2,0)"));
}

} // namespace
