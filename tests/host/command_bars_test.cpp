// The host's command bars: what an add-in builds is found again by tag in the next
// run with its parameter and face; events reach the sinks; faces come from the
// clipboard; a damaged file loses nothing.
#include "host/commandbars/command_bar_button.h"
#include "host/commandbars/command_bar_combo_box.h"
#include "host/commandbars/command_bar_popup.h"
#include "host/commandbars/command_bar_set.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "platform/com/com_error.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/memory_clipboard.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

using namespace zm::host;

namespace {

// Runs the command bars through their interfaces, most tests inside a fixture that gives each one
// a folder, a bar file and a clipboard of its own. Run stands for one life of the host and builds
// a new set every time, so only the file carries anything from one Run to the next; tests call it
// two or more times to see what was kept. The last two groups need no file: they attach a call log
// to a set, make a named member fail, and check the error, the count and the state afterwards.
class CommandBarRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's name, so tests running side by side do not share
        // a bar file.
        m_dir = std::filesystem::temp_directory_path() /
                ("zm-host-bars-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can be the same in two runs of the program, so a folder left by a run that
        // broke off is emptied first. The first Run of a test then loads a file that does not
        // exist, which Load must answer with an empty text.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_file = m_dir / "Word.commandbars";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // One start of the host: loads the bars, lets `work` use them, saves at the end.
    void Run(const std::function<void(ICommandBars&, CommandBarSet&)>& work)
    {
        // Declared before bars and so destroyed after it: the collection is released while its set
        // still lives.
        auto set = CommandBarSet::Create(HostKind::Word);
        // A failed ASSERT leaves only the function it stands in. Here work is then not called and
        // nothing is saved, but the test body goes on; inside a work lambda it ends the lambda,
        // and Run still saves.
        ASSERT_EQ(set->Load(m_file), u"");
        auto bars = set->CommandBars();
        work(*bars, *set);
        set->DisconnectSinks();
        set->Save(m_file);
    }

    std::filesystem::path m_dir, m_file;
    // Each test starts with an empty clipboard of its own.
    std::shared_ptr<zm::ui::MemoryClipboard> m_clipboard = std::make_shared<zm::ui::MemoryClipboard>();
    // Must stay below m_clipboard: members are built in the order they are declared, and this one
    // takes the finished clipboard.
    zm::system::ScopedPort<zm::ui::ClipboardPort> m_useClipboard{m_clipboard};
};

// The tests compare these bytes only as a whole: what PasteFace took from the clipboard must come
// back equal from Face().
const ByteArray kFace{'B', 'M', 1, 2, 3, 4};

// Three runs: the first builds a bar and a popup, the second finds them from the file and deletes
// the bar, the third checks that the deletion was saved too.
TEST_F(CommandBarRuns, ControlsAreFoundAgainByTagWithParameterAndFace)
{
    Run([&](ICommandBars& bars, CommandBarSet&) {
        auto bar = bars.Add();
        bar->SetPosition(msoBarTop);
        bar->SetName(u"Perlinde");
        bar->SetRowIndex(4);
        // Add gives the general control; members such as PasteFace and SetStyle need the button
        // interface, which QueryAs asks for.
        auto button = QueryAs<ICommandBarButton>(bar->Controls()->Add(msoControlButton));
        button->SetCaption(u"スタンプ");
        button->SetTag(u"@STAMP");
        button->SetStyle(msoButtonIcon);
        button->SetOnAction(u"!<Ardelix.dsrWord>");
        button->SetParameter(u"100");
        // The bitmap has to be on the clipboard before PasteFace, which raises an error without
        // one.
        ASSERT_EQ(m_clipboard->SetData(zm::ui::CF_BITMAP, kFace), S_OK);
        button->PasteFace();
        auto combo = QueryAs<ICommandBarComboBox>(bar->Controls()->Add(msoControlComboBox));
        combo->SetTag(u"@STAMPS");
        combo->AddItem(u"*");
        combo->SetText(u"*");
        // This popup goes into a built-in bar, so the file has to keep what was added there as
        // well as the bars an add-in made.
        auto popup = QueryAs<ICommandBarPopup>(bars.Item(u"Tools")->Controls()->Add(msoControlPopup));
        popup->SetTag(u"#PERLINDE");
        popup->SetCaption(u"Perlinde");
        popup->CommandBar()->Controls()->Add(msoControlButton)->SetTag(u"#STAMP");
    });
    Run([&](ICommandBars& bars, CommandBarSet& set) {
        ComPtr<ICommandBar> bar;
        // Indexes run from 1 to Count inclusive. Item raises an error for a name it does not know,
        // so walking the bars lets a lost bar show up as a null pointer and a plain assertion.
        for (int i = 1; i <= bars.Count(); ++i)
            if (bars.Item(i)->Name() == u"Perlinde")
                bar = bars.Item(i);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->Position(), msoBarTop);
        EXPECT_EQ(bar->RowIndex(), 4);
        auto button = QueryAs<ICommandBarButton>(bar->FindControl(u"@STAMP"));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Parameter(), u"100");
        EXPECT_EQ(button->Face(), kFace);
        EXPECT_EQ(button->OnAction(), u"!<Ardelix.dsrWord>");
        // The list counts from 1 as well: List(1) is the first item added.
        EXPECT_EQ(QueryAs<ICommandBarComboBox>(bar->FindControl(u"@STAMPS"))->List(1), u"*");
        auto popup = QueryAs<ICommandBarPopup>(bars.Item(u"Tools")->FindControl(u"#PERLINDE"));
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->CommandBar()->FindControl(u"#STAMP"));
        // The button lies two levels down, in the bar of a popup on the Tools bar; the search over
        // the whole set must go into popups to reach it.
        EXPECT_TRUE(set.FindControlAnywhere(u"#STAMP"));
        // The Tools menu of the menu bar is the same bar.
        EXPECT_TRUE(set.FindMenuItem({u"Menu Bar", u"Tools", u"Perlinde"}));
        bar->Delete();
    });
    Run([&](ICommandBars& bars, CommandBarSet&) {
        for (int i = 1; i <= bars.Count(); ++i)
            EXPECT_NE(bars.Item(i)->Name(), u"Perlinde");
    });
}

// Notes the tag of the button clicked and then gives the answer it was built with. The tag is
// noted before the answer, so a sink that fails still shows that the click reached it.
class ClickSink final : public ComObject<ICommandBarButtonEvents> {
public:
    explicit ClickSink(HRESULT answer) : m_answer(answer) {}
    HRESULT Click(ICommandBarButton* ctrl, bool&) override
    {
        tags.push_back(ctrl->Tag());
        return m_answer;
    }
    std::vector<std::u16string> tags;

private:
    HRESULT m_answer;
};

TEST_F(CommandBarRuns, ClicksReachEverySinkAndFailuresAreReported)
{
    Run([&](ICommandBars& bars, CommandBarSet& set) {
        std::vector<std::u16string> reports;
        set.SetErrorReporter([&](const std::u16string& r) { reports.push_back(r); });
        auto button = QueryAs<ICommandBarButton>(bars.Add()->Controls()->Add(msoControlButton));
        button->SetTag(u"@HELP");
        auto failing = ComPtr<ClickSink>::Attach(new ClickSink(E_FAIL));
        auto fine = ComPtr<ClickSink>::Attach(new ClickSink(S_OK));
        // Advised ahead of the good sink, so that a delivery in the order of Advise meets the
        // failure first and has to go on past it.
        button->Advise(ComPtr<ICommandBarButtonEvents>(failing));
        auto cookie = button->Advise(ComPtr<ICommandBarButtonEvents>(fine));
        button->Execute();
        EXPECT_EQ(failing->tags.size(), 1u);
        EXPECT_EQ(fine->tags, std::vector<std::u16string>{u"@HELP"});
        // One click gave one failure and one success: only the failure is reported.
        EXPECT_EQ(reports.size(), 1u);
        // A disabled button passes no click on, so the count stays at 1 after this Execute.
        button->SetEnabled(false);
        button->Execute();
        EXPECT_EQ(fine->tags.size(), 1u);
        button->SetEnabled(true);
        // The cookie takes away only its own sink. Of the three Execute calls the failing sink
        // sees the first and the third, which makes 2, while the other stays at 1.
        button->Unadvise(cookie);
        button->Execute();
        EXPECT_EQ(fine->tags.size(), 1u);
        EXPECT_EQ(failing->tags.size(), 2u);
    });
}

TEST_F(CommandBarRuns, PasteFaceFailsWithoutABitmapAndWhileTheClipboardIsBusy)
{
    Run([&](ICommandBars& bars, CommandBarSet&) {
        auto button = QueryAs<ICommandBarButton>(bars.Add()->Controls()->Add(msoControlButton));
        // Gives the button a face number to lose, so that the check after the two failed pastes
        // means something.
        button->SetFaceId(59);
        // Turns the outcome of PasteFace into a number. Both returns must have the same type, as
        // the lambda's return type is deduced from them.
        auto error = [&] {
            try {
                button->PasteFace();
            } catch (const ComError& e) {
                return e.Number();
            }
            return S_OK;
        };
        EXPECT_EQ(error(), kErrObjectDefined);
        ASSERT_EQ(m_clipboard->SetData(zm::ui::CF_BITMAP, kFace), S_OK);
        // Set after SetData so that the one refusal falls on PasteFace: the next paste fails
        // although the bitmap is there, and the one after it succeeds.
        m_clipboard->RefuseNext(1);
        EXPECT_EQ(error(), kErrObjectDefined);
        EXPECT_EQ(button->FaceId(), 59);
        EXPECT_EQ(error(), S_OK);
        EXPECT_EQ(button->Face(), kFace);
    });
}

TEST_F(CommandBarRuns, DeletedControlsAndBarsRaiseAndBuiltinBarsStay)
{
    Run([&](ICommandBars& bars, CommandBarSet&) {
        auto bar = bars.Add();
        auto control = bar->Controls()->Add(msoControlButton);
        // The pointer keeps the object itself alive after Delete; its members raise an error from
        // then on.
        control->Delete();
        EXPECT_THROW(control->Tag(), ComError);
        EXPECT_THROW(bars.Item(u"Standard")->Delete(), ComError);
        EXPECT_THROW(bar->Controls()->Add(2), ComError);
        // Bar names are matched with regard to letter case: "Standard" exists, "standard" does
        // not.
        EXPECT_THROW(bars.Item(u"standard"), ComError);
    });
}

// Most starts of the host change no bar: the file that holds them already is left as it is
// (not written again), and a change still reaches it.
TEST_F(CommandBarRuns, ARunThatChangesNoBarLeavesTheFileAsItIs)
{
    // Gives the file's inode number, or 0 if there is no file. The number changes when Save puts a
    // new file in the old one's place; a Save that wrote into the existing file would keep it, and
    // this test could not tell.
    auto inode = [&] {
        // The word struct is needed because stat is also the name of the function called below.
        struct stat st {};
        return ::stat(m_file.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    Run([&](ICommandBars& bars, CommandBarSet&) { bars.Add()->SetName(u"Perlinde"); });
    const auto written = inode();
    ASSERT_NE(written, ino_t{0});
    Run([&](ICommandBars&, CommandBarSet&) {});
    EXPECT_EQ(inode(), written);
    Run([&](ICommandBars& bars, CommandBarSet&) { bars.Item(u"Perlinde")->SetRowIndex(7); });
    EXPECT_NE(inode(), written);
    Run([&](ICommandBars& bars, CommandBarSet&) { EXPECT_EQ(bars.Item(u"Perlinde")->RowIndex(), 7); });
}

TEST_F(CommandBarRuns, ADamagedFileIsSetAsideAndTheHostStartsWithItsOwnBars)
{
    // The text is well-formed XML, so the reader must judge the content too. The stream is a
    // temporary and closes at the end of this statement, which puts the text on disk before Load.
    std::ofstream(m_file) << "<commandBars version='1' host='Word'><bar name='X'><control type='3'/></bar></commandBars>";
    // Run is not used here because it insists that Load answers with an empty text, and a damaged
    // file gives a message.
    auto set = CommandBarSet::Create(HostKind::Word);
    EXPECT_NE(set->Load(m_file), u"");
    EXPECT_TRUE(std::filesystem::exists(m_file.string() + ".damaged"));
    EXPECT_EQ(set->CommandBars()->Item(u"Tools")->Name(), u"Tools");
}

// A file written before the host had a "Tools" bar (or by a host without one) keeps its
// bars, and the built-in bars it lacks are there as well.
TEST_F(CommandBarRuns, AFileWithoutSomeBuiltinBarsKeepsThemBeside)
{
    // The file holds "Standard" with a row index that can be recognised, and "Custom 3", but
    // neither "Tools" nor "Menu Bar".
    std::ofstream(m_file) << "<commandBars version='1' host='Word'><bar name='Standard' builtin='true' position='1' "
                             "rowIndex='7'/><bar name='Custom 3' position='1'><control type='1' tag='@STAMP'/></bar>"
                             "</commandBars>";
    Run([&](ICommandBars& bars, CommandBarSet& set) {
        EXPECT_EQ(bars.Item(u"Standard")->RowIndex(), 7);
        EXPECT_TRUE(set.FindControlAnywhere(u"@STAMP"));
        auto popup = QueryAs<ICommandBarPopup>(bars.Item(u"Tools")->Controls()->Add(msoControlPopup));
        popup->SetCaption(u"Perlinde");
        EXPECT_TRUE(set.FindMenuItem({u"Menu Bar", u"Tools", u"Perlinde"}));
        // A new bar's number goes past the one in use: "Custom 3" came from the file, so the next
        // is 4 although 1 and 2 are free.
        EXPECT_EQ(bars.Add()->Name(), u"Custom 4");
    });
    Run([&](ICommandBars& bars, CommandBarSet& set) {
        // The second load finds "Tools" in the file and must not set a fresh built-in one in its
        // place or double its popup.
        EXPECT_EQ(bars.Item(u"Tools")->Controls()->Count(), 1);
        EXPECT_TRUE(set.FindMenuItem({u"Menu Bar", u"Tools", u"Perlinde"}));
    });
}

// A menu path names captions with or without their accelerators.
TEST_F(CommandBarRuns, MenuPathsMatchCaptionsWithoutTheirAccelerators)
{
    Run([&](ICommandBars& bars, CommandBarSet& set) {
        auto popup = QueryAs<ICommandBarPopup>(bars.Item(u"Tools")->Controls()->Add(msoControlPopup));
        popup->SetCaption(u"Perlinde");
        // The captions cover an accelerator in brackets at the end, one in brackets before the
        // dots, and a single ampersand next to a doubled one, which stands for a real ampersand.
        for (const char16_t* caption : {u"スタンプ(&S)", u"スタンプ プロパティ(&P)...", u"Save && &Close"})
            popup->CommandBar()->Controls()->Add(msoControlButton)->SetCaption(caption);
        struct Case {
            const char16_t* path;
            const char16_t* found;   // nullptr: no item
        };
        // A bracketed accelerator goes as a whole, so "スタンプ(&S)" compares as "スタンプ". Without the
        // ampersand "(S)" is ordinary text, which is why that path finds nothing. In "Save &&
        // &Close" only the single ampersand drops out.
        const Case cases[] = {
            {u"スタンプ", u"スタンプ(&S)"},
            {u"スタンプ(&S)", u"スタンプ(&S)"},
            {u"&スタンプ", u"スタンプ(&S)"},
            {u"スタンプ(S)", nullptr},
            {u"スタンプ プロパティ...", u"スタンプ プロパティ(&P)..."},
            {u"Save && Close", u"Save && &Close"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(zm::text::ToUtf8(c.path));
            // The path may start at the Tools bar itself; other tests reach the same bar by way of
            // "Menu Bar".
            auto item = set.FindMenuItem({u"Tools", u"Perlinde", c.path});
            if (!c.found) {
                EXPECT_FALSE(item);
                continue;
            }
            ASSERT_TRUE(item);
            // The item keeps its caption as it was set, accelerator included; only the comparison
            // leaves it out.
            EXPECT_EQ(item->Caption(), c.found);
        }
    });
}

} // namespace

namespace {

TEST(CommandBarFaults, InjectedFailuresReachTheCallerAndChangeNothing)
{
    auto set = CommandBarSet::Create(HostKind::Excel);
    auto log = std::make_shared<zm::host::memory::CallLog>();
    set->SetCallLog(log);
    auto tools = set->CommandBars()->Item(u"Tools");
    constexpr HRESULT kBusy = MakeHresult(0x800A9C68);
    // Skips no call and fails the next two, so both rounds of the loop fail and the Add after it
    // works.
    log->FailOn("CommandBarControls.Add", kBusy, 0, 2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            tools->Controls()->Add(msoControlPopup);
            ADD_FAILURE() << "the injected failure did not come out";
        } catch (const ComError& e) {
            EXPECT_EQ(e.Number(), kBusy);
        }
    }
    EXPECT_EQ(tools->Controls()->Count(), 0);
    EXPECT_TRUE(tools->Controls()->Add(msoControlPopup));
    // Calls that fail are counted too: two failures and one success.
    EXPECT_EQ(log->Count("CommandBarControls.Add"), 3);
}

} // namespace

namespace {

// The members that read or write one field: each is entered under its own name before
// it touches the field, and raises kErrObjectDeleted once its control or bar is gone.
using Objects = std::tuple<ICommandBar&, ICommandBarButton&, ICommandBarComboBox&>;
struct FieldCase {
    // The name under which the member enters the call log. If the two differ, the injected failure
    // never fires and the first call gives S_OK.
    const char* member;
    std::function<void(Objects)> call;
};

class FieldMembers : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldMembers, AreEnteredByNameAndRaiseOnceTheirObjectIsDeleted)
{
    auto set = CommandBarSet::Create(HostKind::Excel);
    auto log = std::make_shared<zm::host::memory::CallLog>();
    set->SetCallLog(log);
    auto bar = set->CommandBars()->Add();
    auto button = QueryAs<ICommandBarButton>(bar->Controls()->Add(msoControlButton));
    auto combo = QueryAs<ICommandBarComboBox>(bar->Controls()->Add(msoControlComboBox));
    const auto call = [&] {
        try {
            // The tuple's order is what the table's std::get numbers rely on: 0 is the bar, 1 the
            // button, 2 the combo box.
            GetParam().call(Objects{*bar, *button, *combo});
        } catch (const ComError& e) {
            return e.Number();
        }
        return S_OK;
    };
    constexpr HRESULT kBusy = MakeHresult(0x800A9C68);
    // Set only after the bar and its controls exist, so the single failure is left for the call
    // under test.
    log->FailOn(GetParam().member, kBusy, 0, 1);
    EXPECT_EQ(call(), kBusy);
    EXPECT_EQ(call(), S_OK);
    // The failed call counts as well as the good one. Building the objects must not enter the
    // member under this name, or the count would be higher.
    EXPECT_EQ(log->Count(GetParam().member), 2);
    // The test does not know which object a case uses, so all three are deleted, the controls
    // before the bar that holds them.
    button->Delete();
    combo->Delete();
    bar->Delete();
    EXPECT_EQ(call(), kErrObjectDeleted);
}

// Results are dropped, as only the entry and the error matter. Members shared by all controls are
// called through the button but carry the name CommandBarControl.
const FieldCase kFieldCases[] = {
    {"CommandBarControl.Type", [](Objects o) { std::get<1>(o).Type(); }},
    {"CommandBarControl.BeginGroup", [](Objects o) { std::get<1>(o).BeginGroup(); }},
    {"CommandBarControl.SetBeginGroup", [](Objects o) { std::get<1>(o).SetBeginGroup(true); }},
    {"CommandBarControl.Caption", [](Objects o) { std::get<1>(o).Caption(); }},
    {"CommandBarControl.SetCaption", [](Objects o) { std::get<1>(o).SetCaption(u"押印"); }},
    {"CommandBarControl.Tag", [](Objects o) { std::get<1>(o).Tag(); }},
    {"CommandBarControl.SetTag", [](Objects o) { std::get<1>(o).SetTag(u"@STAMP"); }},
    {"CommandBarControl.OnAction", [](Objects o) { std::get<1>(o).OnAction(); }},
    {"CommandBarControl.SetOnAction", [](Objects o) { std::get<1>(o).SetOnAction(u"!<Ardelix>"); }},
    {"CommandBarControl.Enabled", [](Objects o) { std::get<1>(o).Enabled(); }},
    {"CommandBarControl.SetEnabled", [](Objects o) { std::get<1>(o).SetEnabled(false); }},
    {"CommandBarControl.Parameter", [](Objects o) { std::get<1>(o).Parameter(); }},
    {"CommandBarControl.SetParameter", [](Objects o) { std::get<1>(o).SetParameter(u"1"); }},
    {"CommandBarButton.Style", [](Objects o) { std::get<1>(o).Style(); }},
    {"CommandBarButton.FaceId", [](Objects o) { std::get<1>(o).FaceId(); }},
    {"CommandBarButton.Face", [](Objects o) { std::get<1>(o).Face(); }},
    {"CommandBarButton.State", [](Objects o) { std::get<1>(o).State(); }},
    {"CommandBarComboBox.Text", [](Objects o) { std::get<2>(o).Text(); }},
    {"CommandBarComboBox.SetText", [](Objects o) { std::get<2>(o).SetText(u"*"); }},
    {"CommandBar.Name", [](Objects o) { std::get<0>(o).Name(); }},
    {"CommandBar.Position", [](Objects o) { std::get<0>(o).Position(); }},
    {"CommandBar.RowIndex", [](Objects o) { std::get<0>(o).RowIndex(); }},
    {"CommandBar.SetRowIndex", [](Objects o) { std::get<0>(o).SetRowIndex(2); }},
    {"CommandBar.Top", [](Objects o) { std::get<0>(o).Top(); }},
    {"CommandBar.SetTop", [](Objects o) { std::get<0>(o).SetTop(10); }},
    {"CommandBar.Left", [](Objects o) { std::get<0>(o).Left(); }},
    {"CommandBar.SetLeft", [](Objects o) { std::get<0>(o).SetLeft(10); }},
    {"CommandBar.Visible", [](Objects o) { std::get<0>(o).Visible(); }},
    {"CommandBar.SetVisible", [](Objects o) { std::get<0>(o).SetVisible(false); }},
};

INSTANTIATE_TEST_SUITE_P(Views, FieldMembers, ::testing::ValuesIn(kFieldCases), [](const auto& info) {
    std::string name = info.param.member;
    // GoogleTest allows no dots in the name of a parameterised test: "CommandBar.SetTop" becomes
    // "CommandBarSetTop".
    std::erase(name, '.');
    return name;
});

} // namespace
