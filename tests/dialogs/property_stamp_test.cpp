// The stamp property window as a user meets it: opened from the add-in object connected to an
// in-memory host, driven by the scripted user, its effects read back from the stamp book, the
// files and the document.
#include "dialogs/frmPropertyStamp.h"

#include "tests/addin/host_ope.h"
#include "addin/commandbars/face_bitmaps.h"
#include "host/object_model/word/word_application.h"
#include "host/object_model/word/word_document.h"
#include "platform/fso/native_path.h"
#include "platform/system/key_state.h"
#include "platform/system/process_launcher.h"
#include "platform/ui/forms/scripted_user.h"
#include "stampbook/CZmStampDateList.h"
#include "tests/addin/commandbars/fake_com_add_in.h"
#include "tests/addin/open_document.h"
#include "tests/addin/zm_stamp_fixture.h"
#include "tests/dialogs/form_picture_check.h"

#include <fstream>
#include <iterator>
#include <map>

namespace {

using namespace zm::host;
using zm::forms::CheckBox;
using zm::forms::ComboBox;
using zm::forms::Control;
using zm::forms::Form;
using zm::forms::ScriptedUser;
using zm::forms::TextBox;
using zmtest::Model;
using zmtest::OpenDocument;

// The add-in's message texts, compared whole and in order with the boxes that were shown, so a new
// wording in the add-in must be repeated here. The "*" in the first two is the very name under
// which the base stamp stands in the list.
constexpr char16_t kBaseNoRename[] = u"基本スタンプ(*)の名前は変更できません。";
constexpr char16_t kBaseNoDelete[] = u"基本スタンプ(*)は削除できません。";
constexpr char16_t kDeleteQuestion[] = u"選択されているスタンプを削除します。";
constexpr char16_t kExists[] = u"入力したスタンプ名は既に存在します。";
// The date list's two hidden key commands need all three modifiers at once; Ctrl and Shift alone
// are tried below and do nothing.
constexpr int kAllModifiers = zm::forms::vbAltMask | zm::forms::vbCtrlMask | zm::forms::vbShiftMask;

// Reads a whole test data file as raw bytes. Binary mode keeps line-end translation away from the
// picture data. A file that cannot be opened gives an empty string, not an error.
std::string Fixture(const char* name)
{
    std::ifstream in(std::filesystem::path(ZM_OFFICE_DATA) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The usual order in a test is Connect, then the stamps and their settings, then Window, because
// the window fetches the stamp's values when it loads. Edits live in the window's working copy
// until they are applied, so tests compare `w.Working()` with the stamp book to tell a pending
// value from an applied one.
class PropertyStampTest : public ZmStampTest {
protected:
    // Goes straight to the data folder's SetUp and then creates the controls and the add-in object
    // itself. The add-in object is left unconnected, so a test can still write files that are read
    // at connection.
    void SetUp() override
    {
        UserDataFolder::SetUp();
        m_control = RecordingImpreskCtl::Create();
        m_engineControl = RecordingImpreskCtl::Create();
        m_engineControl->pictureBytes = Fixture("seal-96.png");
        m_stamp = NewAddIn();
    }
    // Disconnects while `m_doc` and `m_ope` still exist, since the add-in object was given plain
    // pointers to both, and before the base class takes down its own part.
    void TearDown() override
    {
        Disconnect();
        ZmStampTest::TearDown();
    }

    // Both engines draw through a stand-in control that writes a real picture.
    ComPtr<CZmStamp> NewAddIn()
    {
        // The factories capture `this` and read the two control members when they are called, so
        // the fixture must outlive the add-in object. Engines made by the same factory share one
        // recording control.
        CZmStamp::Factories f;
        auto engine = [this] { return std::make_unique<CZmStampEngine>(ComPtr<IImpreskCtl>(m_engineControl.Get())); };
        f.makeEngine = engine;
        f.makeSharedComponents = [this, engine] {
            return std::make_unique<frmSharedComponents>(ComPtr<IImpreskCtl>(m_control.Get()), engine);
        };
        return ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, f));
    }
    // settings: lines of the user settings file, read at connection.
    void Connect(HostKind kind = HostKind::Word, const std::string& settings = {})
    {
        // Settings must be in the file before Connection reads them. Callers join several lines
        // with CR LF themselves; only the last line end is added here. Empty settings leave an
        // existing file untouched, which lets Reconnect meet the files as the previous connection
        // left them.
        if (!settings.empty())
            Write(Data() / "#ZmStamp.USR", settings + "\r\n");
        // Each step uses the one before: the document supplies the application, the host
        // operations are set up with that application and the add-in object, and only then is the
        // add-in connected with both.
        m_doc = std::make_unique<OpenDocument>(Model::Memory, kind);
        m_ope = zmtest::MakeHostOpe(kind);
        m_ope->Setup(m_doc->App(), m_stamp.Get());
        m_stamp->Connection(m_doc->App(), MakeHostObject<FakeComAddIn>(), m_ope.get());
        // Pictures float over the text, where the rotation applies.
        m_stamp->StampInline(false);
    }
    // An add-in object without a host application is left alone, so TearDown can also follow a
    // test that never called Connect.
    void Disconnect()
    {
        if (m_stamp && m_stamp->HostApp())
            m_stamp->Disconnection(0);
    }
    // Disconnects and connects a fresh add-in object, which reads everything from the files.
    void Reconnect(HostKind kind = HostKind::Word)
    {
        // The old add-in object lets go of its host before the document is closed. The document is
        // dropped explicitly because Connect builds the new one before assigning it, and two would
        // otherwise be open for a moment. Windows obtained earlier belong to the replaced object,
        // so a test must call Window() again.
        Disconnect();
        m_stamp = NewAddIn();
        m_doc.reset();
        Connect(kind);
    }
    // The add-in object's own window, shown as the stamp property command shows it. The
    // connection loads it hidden; it is unloaded first, so that it shows the stamp as the test
    // set it up (a window left loaded keeps what it fetched).
    frmPropertyStamp& Window()
    {
        // Only hidden copies are unloaded. A window that is already visible keeps its working
        // copy, so a test that wants fresh values closes it first.
        for (Form* f : Form::LoadedForms())
            if (f->Name() == u"frmPropertyStamp" && !f->IsVisible())
                f->Unload();
        m_stamp->ShowStampProp();
        for (Form* f : Form::LoadedForms())
            if (f->Name() == u"frmPropertyStamp" && f->IsVisible())
                return dynamic_cast<frmPropertyStamp&>(*f);
        // Ends the test with a clear message, as there is no window to return a reference to.
        throw std::logic_error("the stamp property window is not shown");
    }
    // Two stamps besides the base stamp, "Alpha" selected.
    void TwoStamps()
    {
        // Created against the alphabet on purpose: the lists expected below read "*", Alpha, Beta,
        // so they would not match if the stamps were merely kept in order of creation. The
        // explicit selection at the end makes the tests independent of what NewStamp selects.
        m_stamp->NewStamp(u"Beta");
        m_stamp->NewStamp(u"Alpha");
        m_stamp->SelectStamp(u"Alpha");
    }
    // Sets the mark from which NewBoxTexts reports. Call it after connecting and opening the
    // window, so that boxes from the preparation do not count. Without a call the mark is 0 and
    // all boxes are reported.
    std::size_t Seen() { return m_seen = m_boxes->Shown().size(); }
    std::vector<std::u16string> NewBoxTexts()
    {
        // Does not move the mark, so a second call returns the same texts again plus whatever has
        // been shown since.
        auto texts = BoxTexts();
        return {texts.begin() + std::ptrdiff_t(m_seen), texts.end()};
    }
    // Every file of the data folder but the preview, which each showing of the design tab draws.
    std::map<std::string, std::string> Files()
    {
        // Keyed by path with the full contents as value, so comparing two snapshots finds a
        // changed file as well as one that was added or removed.
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Data()))
            if (e.is_regular_file() && e.path().filename() != "@ZmStamp.Preview.BMP")
                files[e.path().string()] = Read(e.path());
        return files;
    }
    std::size_t DocumentPictures()
    {
        // Adds up in-line and floating pictures, so the count rises by one whichever way a stamp
        // is placed. It asks for Word's application interface and therefore suits the Word host
        // only.
        auto doc = QueryAs<word::IApplication>(m_doc->App())->ActiveDocument();
        return static_cast<std::size_t>(doc->InlineShapes()->Count() + doc->Shapes()->Count());
    }
    static std::vector<bool> EnabledStates(const Form& form, const std::vector<std::u16string>& names)
    {
        // The answers keep the order of the names, so a whole row of controls can be compared with
        // one literal. Position i of the expected vector belongs to name i.
        std::vector<bool> states;
        for (const auto& name : names)
            states.push_back(ScriptedUser::Named(form, name).Enabled());
        return states;
    }

    // Must stay declared before `display`: members are initialised in order of declaration, and
    // the port is built from this pointer. The port puts the scripted user in place as the form
    // display for the life of the fixture.
    std::shared_ptr<ScriptedUser> user = std::make_shared<ScriptedUser>();
    zm::system::ScopedPort<zm::forms::FormDisplay> display{user};
    ComPtr<RecordingImpreskCtl> m_engineControl;
    std::unique_ptr<OpenDocument> m_doc;
    std::unique_ptr<IZmStampOpe> m_ope;
    std::size_t m_seen = 0;
};

// ---- The main path and the working copy.

TEST_F(PropertyStampTest, AStampIsCreatedEditedAppliedReopenedAndStamped)
{
    Connect();
    frmPropertyStamp& w = Window();
    EXPECT_EQ(w.Caption(), u"スタンプ プロパティ");
    // The handler is queued before the click, because the click shows the dialog modally and
    // returns only after the handler has closed it.
    user->OnModal(u"dlgNewStamp", [](Form& f) {
        EXPECT_EQ(f.Caption(), u"スタンプの新規作成");
        ScriptedUser::Type(f, u"txtNewStampName", u"営業部");
        ScriptedUser::Click(f, u"OKButton");
    });
    ScriptedUser::Click(w, u"cmdNewStamp");
    EXPECT_EQ(w.cmboxStamps.Text(), u"営業部");
    // The base stamp "*" is listed in front of the new one, even though the data folder started
    // without any stamps of the user's own.
    EXPECT_EQ(w.cmboxStamps.Items(), (std::vector<std::u16string>{u"*", u"営業部"}));

    // Tabs count from 0: 1 is the security page and 2 the option page. Edits on both pages are
    // made before OK, so one apply has to cover them together.
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    ScriptedUser::Tick(w, u"chkStampApproval", true);
    ScriptedUser::Type(w, u"txtStampApprovalKey", u"承認-01");
    ScriptedUser::Tick(w, u"chkStampVersionUp", true);
    ScriptedUser::Type(w, u"txtStampVersionUpComment", u"第2版");
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    ScriptedUser::Choose(w, u"cmboxStampImageFormat", u"PNG 形式");
    ScriptedUser::Type(w, u"cmboxStampRotation", u"90");
    EXPECT_TRUE(w.cmdApply.Enabled());
    EXPECT_TRUE(w.cmdUndo.Enabled());
    ScriptedUser::Click(w, u"cmdOK");
    EXPECT_FALSE(w.IsLoaded());

    // A fresh add-in object knows only what is in the files, so the values checked from here on
    // were really saved and are not left over in memory.
    Reconnect();
    frmPropertyStamp& again = Window();
    EXPECT_EQ(again.cmboxStamps.Text(), u"営業部");
    EXPECT_FALSE(again.cmdApply.Enabled());
    EXPECT_FALSE(again.cmdUndo.Enabled());
    ScriptedUser::SelectTab(again, u"tabProperty", 1);
    EXPECT_EQ(again.chkStampApproval.Value(), zm::forms::vbChecked);
    EXPECT_EQ(again.txtStampApprovalKey.Text(), u"承認-01");
    EXPECT_EQ(again.chkStampVersionUp.Value(), zm::forms::vbChecked);
    EXPECT_EQ(again.txtStampVersionUpComment.Text(), u"第2版");
    ScriptedUser::SelectTab(again, u"tabProperty", 2);
    EXPECT_EQ(again.cmboxStampImageFormat.Text(), u"PNG 形式");
    EXPECT_EQ(again.cmboxStampRotation.Text(), u"90");
    EXPECT_FALSE(again.cmdApply.Enabled());   // loading the tabs is no edit

    // Counted after the reconnection, which opened another document, and compared as a difference
    // so that pictures already there do not matter.
    const std::size_t before = DocumentPictures();
    ScriptedUser::Click(again, u"cmdDoStamp");
    EXPECT_EQ(DocumentPictures(), before + 1);
    EXPECT_TRUE(m_stamp->StampPlaced());
}

TEST_F(PropertyStampTest, CancelWritesNothingAndALaterSwitchOfStampsAppliesNothing)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    ScriptedUser::Tick(w, u"chkStampVersionUp", true);
    ScriptedUser::Type(w, u"txtStampApprovalKey", u"捨てる");
    // Taken with the edits pending, so the comparison measures what cmdCancel itself writes. Taken
    // before the window opened, it would also include what opening does.
    const auto files = Files();
    ScriptedUser::Click(w, u"cmdCancel");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(Files(), files);

    // The toolbar switches stamps while the window is closed: the abandoned edits stay abandoned.
    m_stamp->SelectStamp(u"Beta");
    // Leaving Alpha and coming back is the case that matters: a switch in the open window hands
    // pending edits to the stamp being left, so a working copy surviving the cancel would be
    // written to Alpha here.
    m_stamp->SelectStamp(u"Alpha");
    EXPECT_FALSE(m_stamp->StampBook().StampVersionUp());
    EXPECT_EQ(m_stamp->StampBook().StampApprovalKey(), u"");
    // The same two values again, this time as the files hold them.
    Reconnect();
    EXPECT_FALSE(m_stamp->StampBook().StampVersionUp());
    EXPECT_EQ(m_stamp->StampBook().StampApprovalKey(), u"");
}

TEST_F(PropertyStampTest, PendingEditsGoToTheStampTheyWereMadeOnWhenAnotherIsChosen)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    ScriptedUser::Type(w, u"txtStampApprovalKey", u"K-1");
    ScriptedUser::Choose(w, u"cmboxStamps", u"Beta");
    // The switch has to apply first and select second. In the opposite order "K-1" would land on
    // Beta, whose key is therefore checked to be still empty before Alpha is looked at.
    EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"Beta");
    EXPECT_EQ(m_stamp->StampBook().StampApprovalKey(), u"");
    EXPECT_EQ(w.txtStampApprovalKey.Text(), u"");   // the page shows Beta
    EXPECT_EQ(w.cmboxStamps.Items(), (std::vector<std::u16string>{u"*", u"Alpha", u"Beta"}));
    EXPECT_FALSE(w.cmdApply.Enabled());
    // Back on Alpha the key typed before the switch is found, so the edit was neither lost nor
    // asked about.
    m_stamp->SelectStamp(u"Alpha");
    EXPECT_EQ(m_stamp->StampBook().StampApprovalKey(), u"K-1");
}

TEST_F(PropertyStampTest, ApplyWithoutEditsSavesNothing)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    const auto files = Files();
    // Called directly because cmdApply is disabled while nothing is edited and a click could not
    // reach it. OK then takes the second way into the same apply. The snapshot was taken after the
    // window opened, so writes made by opening are left out.
    w.ApllyStampProperty();
    ScriptedUser::Click(w, u"cmdOK");
    EXPECT_EQ(Files(), files);
}

TEST_F(PropertyStampTest, UndoRestoresEveryControlAndDisablesApplyAndUndo)
{
    Connect();
    TwoStamps();
    // A saved value other than 0, so that undo can be told apart from a reset to an empty default:
    // 270 must go back to 180.
    m_stamp->StampRotation(180);
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    ScriptedUser::Type(w, u"txtStampApprovalKey", u"K");
    // A new stamp starts with approval switched on. Unticking it disables the key box, and the
    // undo has to bring back the tick, the empty key and the enabled state together.
    ScriptedUser::Tick(w, u"chkStampApproval", false);
    EXPECT_FALSE(w.txtStampApprovalKey.Enabled());
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    ScriptedUser::Type(w, u"cmboxStampRotation", u"270");
    // Clicked while the option page is showing, although the security page was edited too. The
    // checks after the next tab change show that the undo is not limited to the visible page.
    ScriptedUser::Click(w, u"cmdUndo");
    EXPECT_EQ(w.cmboxStampRotation.Text(), u"180");
    EXPECT_FALSE(w.cmdApply.Enabled());
    EXPECT_FALSE(w.cmdUndo.Enabled());
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    EXPECT_EQ(w.chkStampApproval.Value(), zm::forms::vbChecked);
    EXPECT_EQ(w.txtStampApprovalKey.Text(), u"");
    EXPECT_TRUE(w.txtStampApprovalKey.Enabled());
    EXPECT_FALSE(w.StampPropertyModify());
}

TEST_F(PropertyStampTest, TheStampButtonShowsTheFaceOfTheAppliedSwitches)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    // Worked out anew at each call from the picture number of the applied stamp, so it follows an
    // apply while `before` stays a copy of the old picture. The bytes are copied into the button's
    // picture type to make the two comparable.
    auto face = [&] {
        const auto bytes = FaceBitmap(m_stamp->StampPictureID());
        return zm::forms::PictureBytes(bytes.begin(), bytes.end());
    };
    // Two missing pictures would compare equal, so the comparisons below mean something only if
    // there is a face at all.
    ASSERT_FALSE(face().empty());
    EXPECT_EQ(w.cmdDoStamp.Picture(), face());
    const auto before = w.cmdDoStamp.Picture();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    ScriptedUser::Tick(w, u"chkStampProtect", true);
    EXPECT_EQ(w.cmdDoStamp.Picture(), before);   // an edit is no switch of the stamp yet
    ScriptedUser::Click(w, u"cmdApply");
    EXPECT_NE(w.cmdDoStamp.Picture(), before);
    EXPECT_EQ(w.cmdDoStamp.Picture(), face());
}

TEST_F(PropertyStampTest, EnterAndEscapeNeitherApplyNorClose)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    ScriptedUser::Type(w, u"txtStampApprovalKey", u"K");
    // Both keys are sent with an edit pending, because each outcome is then visible: closing would
    // hide the window, applying would put "K" in the book, and discarding would clear the modified
    // flag.
    w.UserPressEnter();
    w.UserPressEscape();
    EXPECT_TRUE(w.IsVisible());
    EXPECT_TRUE(w.StampPropertyModify());
    EXPECT_EQ(m_stamp->StampBook().StampApprovalKey(), u"");
}

// ---- The stamp list and its commands.

struct BaseCase {
    const char* name;
    // Performs the user's action on the open window. It gets the scripted user as well, for cases
    // that must answer a dialog.
    std::function<void(frmPropertyStamp&, ScriptedUser&)> act;
    // The exact texts shown during the action, in order; empty means that no message box may
    // appear.
    std::vector<std::u16string> boxes;
};

class BaseStamp : public PropertyStampTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(BaseStamp, IsNeverRenamedOrDeleted)
{
    Connect();
    m_stamp->NewStamp(u"Alpha");
    m_stamp->SelectStamp(u"*");
    frmPropertyStamp& w = Window();
    // Marked after the window is open, so that only boxes caused by the action are compared.
    Seen();
    GetParam().act(w, *user);
    EXPECT_EQ(NewBoxTexts(), GetParam().boxes);
    EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"*");
    // The count leaves out the base stamp: with Alpha created it is 1, although the list shows
    // both "*" and "Alpha".
    EXPECT_EQ(m_stamp->StampNamesCount(), 1);
    EXPECT_EQ(w.cmboxStamps.Text(), u"*");
    EXPECT_TRUE(user->Unanswered().empty());
}

INSTANTIATE_TEST_SUITE_P(PropertyStamp, BaseStamp, ::testing::Values(
    BaseCase{"Rename", [](frmPropertyStamp& w, ScriptedUser&) { ScriptedUser::Click(w, u"cmdRenameStamp"); }, {kBaseNoRename}},
    BaseCase{"Delete", [](frmPropertyStamp& w, ScriptedUser&) { ScriptedUser::Click(w, u"cmdDelStamp"); }, {kBaseNoDelete}},
    BaseCase{"CopyAsksWithAnEmptyName",
             [](frmPropertyStamp& w, ScriptedUser& u) {
                 // Set inside the handler, because expectations there would pass unnoticed if the
                 // dialog never opened. `prefilled` starts as "?" for the same reason: an empty
                 // text afterwards must have been read from the dialog. The handler may refer to
                 // these locals since it runs within the click below.
                 bool asked = false;
                 std::u16string prefilled = u"?";
                 std::u16string caption;
                 // Cancelled: nothing is copied.
                 u.OnModal(u"dlgNewStamp", [&](Form& f) {
                     asked = true;
                     caption = f.Caption();
                     prefilled = static_cast<TextBox&>(ScriptedUser::Named(f, u"txtNewStampName")).Text();
                     ScriptedUser::Click(f, u"CancelButton");
                 });
                 ScriptedUser::Click(w, u"cmdCopyStamp");
                 EXPECT_TRUE(asked);
                 EXPECT_EQ(caption, u"スタンプのコピー");
                 EXPECT_EQ(prefilled, u"");
             },
             {}},
    BaseCase{"TypedIntoTheList",
             [](frmPropertyStamp& w, ScriptedUser&) {
                 // Typing alone renames nothing. The rename is tried when the focus leaves the
                 // list, so the next line is what brings up the message.
                 ScriptedUser::Type(w, u"cmboxStamps", u"Gamma");
                 w.UserFocus(w.cmdNewStamp);
                 EXPECT_EQ(w.ActiveControl(), &w.cmboxStamps);   // the focus stays in the list
             },
             {kBaseNoRename}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyStampTest, ANameTypedIntoTheListRenamesTheStampWhenItLosesTheFocus)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    Seen();
    // Two rounds on one window. "Beta" belongs to the other stamp, so the focus is held in the
    // list and Alpha keeps its name. "Gamma" is free, so the focus moves on, Alpha becomes Gamma
    // and the list is sorted again, which puts it behind Beta.
    ScriptedUser::Type(w, u"cmboxStamps", u"Beta");   // in use: refused with the add-in's message
    w.UserFocus(w.cmdNewStamp);
    EXPECT_EQ(w.ActiveControl(), &w.cmboxStamps);
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{kExists});
    ScriptedUser::Type(w, u"cmboxStamps", u"Gamma");
    w.UserFocus(w.cmdNewStamp);
    EXPECT_EQ(w.ActiveControl(), &w.cmdNewStamp);
    EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"Gamma");
    EXPECT_EQ(w.cmboxStamps.Items(), (std::vector<std::u16string>{u"*", u"Beta", u"Gamma"}));
}

TEST_F(PropertyStampTest, CopyAndRenameArePrefilledWithTheCurrentName)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    // The prefilled text is checked before it is typed over. Unlike the base stamp, whose copy
    // starts from an empty name, an ordinary stamp offers its own.
    user->OnModal(u"dlgNewStamp", [](Form& f) {
        EXPECT_EQ(f.Caption(), u"スタンプのコピー");
        EXPECT_EQ(static_cast<TextBox&>(ScriptedUser::Named(f, u"txtNewStampName")).Text(), u"Alpha");
        ScriptedUser::Type(f, u"txtNewStampName", u"Alpha 2");
        ScriptedUser::Click(f, u"OKButton");
    });
    ScriptedUser::Click(w, u"cmdCopyStamp");
    // The copy is the stamp selected now.
    user->OnModal(u"dlgNewStamp", [](Form& f) {
        EXPECT_EQ(f.Caption(), u"スタンプの名前の変更");
        EXPECT_EQ(static_cast<TextBox&>(ScriptedUser::Named(f, u"txtNewStampName")).Text(), u"Alpha 2");
        ScriptedUser::Type(f, u"txtNewStampName", u"Omega");
        ScriptedUser::Click(f, u"OKButton");
    });
    // The rename acts on the copy: Alpha is copied to "Alpha 2", which becomes Omega, while Alpha
    // itself remains. That is why the list ends with four entries.
    ScriptedUser::Click(w, u"cmdRenameStamp");
    EXPECT_TRUE(user->Unanswered().empty());
    EXPECT_EQ(w.cmboxStamps.Items(), (std::vector<std::u16string>{u"*", u"Alpha", u"Beta", u"Omega"}));
    EXPECT_EQ(w.cmboxStamps.Text(), u"Omega");
}

TEST_F(PropertyStampTest, DeleteRemovesTheSelectedStampNotTheTextLeftInTheList)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    Seen();
    // The list's text names the other stamp; the refused rename leaves it there.
    ScriptedUser::Type(w, u"cmboxStamps", u"Beta");
    // Clicking the button takes the focus from the list, so the refused rename speaks before the
    // deletion asks. Answers are queued in that order; with one fewer, the refusal would use up
    // the answer meant for the question.
    m_boxes->QueueAnswer(zm::ui::MsgBoxResult::OK);   // the refusal
    m_boxes->QueueAnswer(zm::ui::MsgBoxResult::OK);   // the question
    ScriptedUser::Click(w, u"cmdDelStamp");
    EXPECT_EQ(NewBoxTexts(), (std::vector<std::u16string>{kExists, kDeleteQuestion}));
    EXPECT_EQ(m_stamp->StampNamesCount(), 1);
    // What is left is Beta, the name standing in the list's text, so the deletion went by the
    // selected stamp, Alpha. Index 0 is the first stamp after the base stamp, which is not counted
    // here.
    EXPECT_EQ(m_stamp->StampNames(0), u"Beta");
    EXPECT_EQ(w.cmboxStamps.Items(), (std::vector<std::u16string>{u"*", u"Beta"}));
}

TEST_F(PropertyStampTest, DeleteAsksFirstAndCancelKeepsTheStamp)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    // Queued before the click, since the question is answered while the click is still running.
    m_boxes->QueueAnswer(zm::ui::MsgBoxResult::Cancel);
    ScriptedUser::Click(w, u"cmdDelStamp");
    EXPECT_EQ(m_stamp->StampNamesCount(), 2);
    EXPECT_EQ(m_boxes->Shown().back().text, kDeleteQuestion);
    EXPECT_EQ(m_boxes->Shown().back().buttons, zm::ui::MsgBoxButtons::OKCancel);
    EXPECT_EQ(m_boxes->Shown().back().icon, zm::ui::MsgBoxIcon::Question);
}

// ---- Enabling.

const std::vector<std::u16string> kSelectorRow = {u"Label4",       u"cmboxStamps", u"cmdNewStamp",
                                                  u"cmdCopyStamp", u"cmdRenameStamp", u"cmdDelStamp",
                                                  u"cmdDoStamp",   u"fraStampSelector"};

struct FlagCase {
    const char* name;
    // Lines for the user settings file, joined with CR LF where a case needs several; Connect
    // writes them before the add-in reads them.
    std::string settings;
    std::vector<bool> enabled;   // of kSelectorRow
};

class SelectorFlags : public PropertyStampTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SelectorFlags, EnableTheSelectorRow)
{
    Connect(HostKind::Word, GetParam().settings);
    TwoStamps();
    // The whole row is compared at once, so a switch that also reaches a neighbouring control is
    // noticed.
    EXPECT_EQ(EnabledStates(Window(), kSelectorRow), GetParam().enabled);
}

// Name editing off disables new, copy, rename, delete and the stamp button but leaves the list
// usable. Selector off touches the label and the list only. Either one leaves the frame enabled;
// the frame goes dark only when both are off. "AllOn" writes a setting that does not concern this
// row, so a settings file is present there too.
INSTANTIATE_TEST_SUITE_P(PropertyStamp, SelectorFlags, ::testing::Values(
    FlagCase{"AllOn", "StampLog=False", {true, true, true, true, true, true, true, true}},
    FlagCase{"NoNameEditing", "EditFlagStampName=False", {true, true, false, false, false, false, false, true}},
    FlagCase{"NoSelector", "EditFlagStampNameSelector=False", {false, false, true, true, true, true, true, true}},
    FlagCase{"NoStampButton", "EditFlagTBStampButton=False", {true, true, true, true, true, true, false, true}},
    FlagCase{"Neither", "EditFlagStampName=False\r\nEditFlagStampNameSelector=False",
             {false, false, false, false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The order is the index of the expected vectors below. Adding a control means extending the
// written-out ones and the places that build 11 equal values.
const std::vector<std::u16string> kSecurityControls = {
    u"chkStampProtect",          u"chkStampProtectPassword",          u"chkStampProtectRowLock",
    u"chkStampVersionUp",        u"lblStampVersionUpComment",         u"txtStampVersionUpComment",
    u"chkStampVersionUpProtect", u"chkStampVersionUpProtectPassword", u"chkStampApproval",
    u"lblStampApprovalKey",      u"txtStampApprovalKey"};

struct HostCase {
    const char* name;
    HostKind kind;
    std::string settings;
    std::vector<bool> enabled;   // of kSecurityControls, with every switch of the stamp on
};

class SecurityEnabling : public PropertyStampTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(SecurityEnabling, FollowsTheHostAndTheEditFlag)
{
    Connect(GetParam().kind, GetParam().settings);
    TwoStamps();
    // The book is filled before the window opens, because the page shows what was fetched on
    // loading. With each switch on, a disabled control can be put down to the host or the edit
    // flag and not to a switch above it being off.
    CZmStampBook& book = m_stamp->StampBook();
    book.StampProtect(true);
    book.StampProtectPassword(u"p");
    book.StampProtectRowLock(true);
    book.StampVersionUp(true);
    book.StampVersionUpProtect(true);
    book.StampVersionUpProtectPassword(u"v");
    book.StampApproval(true);
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    EXPECT_EQ(EnabledStates(w, kSecurityControls), GetParam().enabled);
    // Labels and text boxes fail the cast and are passed over. A box that the host does not
    // support still shows the stamp's value: on PowerPoint the protection boxes are disabled yet
    // ticked.
    for (const auto& name : kSecurityControls)
        if (auto* box = dynamic_cast<CheckBox*>(&ScriptedUser::Named(w, name))) {
            EXPECT_EQ(box->Value(), zm::forms::vbChecked) << zm::text::ToUtf8(name);
        }
    // Filling and disabling the page must not count as an edit, or merely looking at a stamp would
    // enable Apply.
    EXPECT_FALSE(w.cmdApply.Enabled());
}

// Word has everything but the row lock, position 2. Excel has the row lock but none of the five
// version-up controls at positions 3 to 7. PowerPoint keeps only the three approval controls,
// which do not depend on the host. The edit flag switches off all eleven, approval included, even
// under Word.
INSTANTIATE_TEST_SUITE_P(PropertyStamp, SecurityEnabling, ::testing::Values(
    HostCase{"WordProcessor", HostKind::Word, {},
             {true, true, false, true, true, true, true, true, true, true, true}},
    HostCase{"Spreadsheet", HostKind::Excel, {},
             {true, true, true, false, false, false, false, false, true, true, true}},
    HostCase{"Presentation", HostKind::PowerPoint, {},
             {false, false, false, false, false, false, false, false, true, true, true}},
    HostCase{"NoSecurityEditing", HostKind::Word, "EditFlagSecurety=False",
             std::vector<bool>(11, false)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyStampTest, AStampWithATrustIDIsLockedAgainstEditing)
{
    Connect();
    TwoStamps();
    // Format 2 and the note switch are set because the note fields would be enabled for such a
    // stamp; finding them disabled further down is then the effect of the trust ID.
    m_stamp->StampBook().StampTrustID(u"T-0001");
    m_stamp->StampBook().AttachNote(true);
    m_stamp->StampBook().StampImageFormat(2);
    frmPropertyStamp& w = Window();
    // The label carries the ID although it stays hidden, so it can be read from the form but not
    // seen.
    EXPECT_EQ(w.labelStampTrustID.Caption(), u"T-0001");
    EXPECT_FALSE(w.labelStampTrustID.Visible());
    // Choosing another stamp, creating one and stamping remain possible; copy, rename and delete,
    // positions 3 to 5, do not.
    EXPECT_EQ(EnabledStates(w, kSelectorRow), (std::vector<bool>{true, true, true, false, false, false, true, true}));

    // A name that would be accepted is refused without a word.
    Seen();
    ScriptedUser::Type(w, u"cmboxStamps", u"Gamma");
    w.UserFocus(w.cmdNewStamp);
    EXPECT_EQ(w.ActiveControl(), &w.cmboxStamps);
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
    EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"Alpha");
    // Puts the selected stamp's own name back, so that no refused text is left in the list when
    // the tabs are changed.
    ScriptedUser::Type(w, u"cmboxStamps", u"Alpha");

    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    EXPECT_EQ(EnabledStates(w, kSecurityControls), std::vector<bool>(11, false));
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    // Only the last entry, the frame around the note fields, stays enabled. The rotation is
    // disabled too, although Connect placed stamps floating, where it would otherwise be open.
    EXPECT_EQ(EnabledStates(w, {u"lblStampImageFormat", u"cmboxStampImageFormat", u"labelStampRotation",
                                u"cmboxStampRotation", u"labelStampRotationDeg", u"chkAttachNote",
                                u"txtAttachNoteGroupName", u"txtAttachNoteMemo", u"cmdAttachNoteFont",
                                u"cmdAttachNoteColor", u"fraAttachNote"}),
              (std::vector<bool>{false, false, false, false, false, false, false, false, false, false, true}));
}

// ---- The security tab's passwords.

struct PasswordCase {
    const char* name;
    const char16_t* box;
    std::optional<std::u16string> typed;   // none: the dialog is cancelled
    bool checked;                          // the box afterwards
};

class Passwords : public PropertyStampTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(Passwords, AreSetOnlyThroughTheConfirmedDialog)
{
    const PasswordCase& c = GetParam();
    Connect();
    TwoStamps();
    // Both protections are on and neither has a password, so each password box starts unchecked
    // and ticking it is a real change.
    m_stamp->StampBook().StampProtect(true);
    m_stamp->StampBook().StampVersionUp(true);
    m_stamp->StampBook().StampVersionUpProtect(true);
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    std::u16string offered = u"?";
    // The handler records what the dialog offers before typing anything. "?" can then only remain
    // in `offered` if the dialog was never shown.
    user->OnModal(u"dlgNewPassword", [&](Form& f) {
        offered = static_cast<TextBox&>(ScriptedUser::Named(f, u"txtNewPassword")).Text();
        // Must return here: with no typed text, reading `*c.typed` below would be undefined.
        if (!c.typed) {
            ScriptedUser::Click(f, u"CancelButton");
            return;
        }
        ScriptedUser::Type(f, u"txtNewPassword", *c.typed);
        ScriptedUser::Type(f, u"txtNewPasswordConfirm", *c.typed);
        ScriptedUser::Click(f, u"OKButton");
    });
    ScriptedUser::Tick(w, c.box, true);
    EXPECT_TRUE(user->Unanswered().empty());
    EXPECT_EQ(offered, u"");   // an unchecked box means no password
    // The user's tick is taken back when the dialog is cancelled or confirmed with an empty
    // password, so a checked box stands for a password that exists.
    EXPECT_EQ(static_cast<CheckBox&>(ScriptedUser::Named(w, c.box)).Value(), c.checked ? 1 : 0);
    // Turned into a string to compare the characters; comparing the two pointers would compare
    // addresses.
    const bool protect = std::u16string(c.box) == u"chkStampProtectPassword";
    const std::u16string& stored =
        protect ? w.Working().StampProtectPassword : w.Working().StampVersionUpProtectPassword;
    // Read from the working copy because nothing has been applied yet. `typed` is only read for
    // checked cases, and those have a text.
    EXPECT_EQ(stored, c.checked ? *c.typed : u"");
    EXPECT_EQ(w.StampPropertyModify(), c.checked);
    if (protect) {   // the row lock follows the password box after a click (no host capability asked)
        EXPECT_EQ(w.chkStampProtectRowLock.Enabled(), c.checked);
    }
}

// Each box goes through the same three outcomes. "Empty" differs from "Cancelled" in that OK is
// clicked with two matching empty fields, and still neither a password nor an edit results.
INSTANTIATE_TEST_SUITE_P(PropertyStamp, Passwords, ::testing::Values(
    PasswordCase{"ProtectCancelled", u"chkStampProtectPassword", std::nullopt, false},
    PasswordCase{"ProtectEmpty", u"chkStampProtectPassword", u"", false},
    PasswordCase{"ProtectConfirmed", u"chkStampProtectPassword", u"鍵-1", true},
    PasswordCase{"VersionUpCancelled", u"chkStampVersionUpProtectPassword", std::nullopt, false},
    PasswordCase{"VersionUpEmpty", u"chkStampVersionUpProtectPassword", u"", false},
    PasswordCase{"VersionUpConfirmed", u"chkStampVersionUpProtectPassword", u"鍵-2", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyStampTest, UncheckingAPasswordBoxClearsThePassword)
{
    Connect();
    TwoStamps();
    m_stamp->StampBook().StampProtect(true);
    m_stamp->StampBook().StampProtectPassword(u"old");
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    EXPECT_EQ(w.chkStampProtectPassword.Value(), zm::forms::vbChecked);
    // No handler is queued for the password dialog, since removing a password goes without one.
    // The old password stays in the book until Apply; only the working copy is emptied at first.
    ScriptedUser::Tick(w, u"chkStampProtectPassword", false);
    EXPECT_EQ(w.Working().StampProtectPassword, u"");
    EXPECT_TRUE(w.StampPropertyModify());
    ScriptedUser::Click(w, u"cmdApply");
    EXPECT_EQ(m_stamp->StampBook().StampProtectPassword(), u"");
}

TEST_F(PropertyStampTest, APasswordIsNeverShownNorStoredInTheClear)
{
    // Mixes plain, accented and Japanese characters, so both the encoding on the way to the file
    // and the way back have to cope with more than ASCII.
    const std::u16string password = u"Sécret-パス7";
    Connect();
    TwoStamps();
    m_stamp->StampBook().StampProtect(true);
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    user->OnModal(u"dlgNewPassword", [&](Form& f) {
        EXPECT_EQ(static_cast<TextBox&>(ScriptedUser::Named(f, u"txtNewPassword")).PasswordChar(), u'*');
        ScriptedUser::Type(f, u"txtNewPassword", password);
        ScriptedUser::Type(f, u"txtNewPasswordConfirm", password);
        ScriptedUser::Click(f, u"OKButton");
    });
    ScriptedUser::Tick(w, u"chkStampProtectPassword", true);
    ScriptedUser::Click(w, u"cmdApply");
    EXPECT_EQ(m_stamp->StampBook().StampProtectPassword(), password);

    // Visits each tab so that a page filled only when it is shown gets its chance to reveal the
    // text. Captions are searched for all controls, and the contents of text boxes and combo boxes
    // as well.
    for (int tab = 0; tab < 3; ++tab) {
        ScriptedUser::SelectTab(w, u"tabProperty", tab);
        for (Control* c : w.Controls()) {
            std::u16string shown = c->CaptionText();
            if (auto* t = dynamic_cast<TextBox*>(c)) {
                shown += t->Text();
            } else if (auto* b = dynamic_cast<ComboBox*>(c)) {
                shown += b->Text();
            }
            EXPECT_EQ(shown.find(password), std::u16string::npos) << zm::text::ToUtf8(c->Name());
        }
    }
    // All boxes since the start of the test are searched here, not only those after a mark.
    for (const auto& text : BoxTexts())
        EXPECT_EQ(text.find(password), std::u16string::npos);
    const std::string utf8 = zm::text::ToUtf8(password);
    const std::u16string& p = password;
    // The same characters as raw two-byte units in the machine's byte order: ten units give 20
    // bytes. Searching for both encodings matters because a file could hold the text in either
    // one.
    const std::string utf16(reinterpret_cast<const char*>(p.data()), p.size() * 2);
    for (const auto& [path, bytes] : Files()) {
        EXPECT_EQ(bytes.find(utf8), std::string::npos) << path;
        EXPECT_EQ(bytes.find(utf16), std::string::npos) << path;
    }
    // Reading the password back proves that it was saved. Without this, the searches above would
    // also pass if nothing had been written.
    Reconnect();
    EXPECT_EQ(m_stamp->StampBook().StampProtectPassword(), password);
}

// ---- The option tab.

struct FormatCase {
    const char* name;
    const char16_t* item;
    std::int32_t format;
    bool noteEnabled;
};

class ImageFormats : public PropertyStampTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ImageFormats, OnlyAMetafileCarriesANote)
{
    Connect();
    TwoStamps();
    m_stamp->StampBook().AttachNote(true);
    // Starts from a different format than the one chosen, so that the choice is a real edit: case
    // 2 starts from 0, cases 0 and 1 start from 2. The note itself is switched on, which leaves
    // the format as the only thing that can disable its fields.
    m_stamp->StampBook().StampImageFormat(GetParam().format == 2 ? 0 : 2);
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    ScriptedUser::Choose(w, u"cmboxStampImageFormat", GetParam().item);
    EXPECT_EQ(w.Working().StampImageFormat, GetParam().format);
    EXPECT_TRUE(w.StampPropertyModify());
    const bool on = GetParam().noteEnabled;
    // The note's own check box is among the nine, so for a bitmap or PNG the note cannot be
    // switched on at all.
    EXPECT_EQ(EnabledStates(w, {u"chkAttachNote", u"labelAttachNoteGroupName", u"txtAttachNoteGroupName",
                                u"labelAttachNotePersonalName", u"txtAttachNotePersonalName", u"labelAttachNoteMemo",
                                u"txtAttachNoteMemo", u"cmdAttachNoteFont", u"cmdAttachNoteColor"}),
              std::vector<bool>(9, on));
}

INSTANTIATE_TEST_SUITE_P(PropertyStamp, ImageFormats, ::testing::Values(
    FormatCase{"Metafile", u"メタファイル形式", 2, true},
    FormatCase{"Bitmap", u"ビットマップ形式", 0, false},
    FormatCase{"Png", u"PNG 形式", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyStampTest, TheNoteFieldsEditTheWorkingCopy)
{
    Connect();
    TwoStamps();
    // The note needs format 2. Even then its fields stay disabled until chkAttachNote is ticked,
    // which is why the tick comes before the typing.
    m_stamp->StampBook().StampImageFormat(2);
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    EXPECT_FALSE(w.txtAttachNoteMemo.Enabled());
    ScriptedUser::Tick(w, u"chkAttachNote", true);
    ScriptedUser::Type(w, u"txtAttachNoteGroupName", u"総務部");
    ScriptedUser::Type(w, u"txtAttachNotePersonalName", u"山田");
    ScriptedUser::Type(w, u"txtAttachNoteMemo", u"一行目\r\n二行目");
    ScriptedUser::Click(w, u"cmdApply");
    EXPECT_TRUE(m_stamp->StampBook().AttachNote());
    EXPECT_EQ(m_stamp->StampBook().AttachNoteGroupName(), u"総務部");
    EXPECT_EQ(m_stamp->StampBook().AttachNotePersonalName(), u"山田");
    // The memo is kept on one line: the CR LF typed between the two lines comes back from the book
    // as a single ";".
    EXPECT_EQ(m_stamp->StampBook().AttachNoteMemo(), u"一行目;二行目");
}

TEST_F(PropertyStampTest, AnUnknownImageFormatLeavesTheListWithoutASelection)
{
    Connect();
    TwoStamps();
    // The list knows the formats 0, 1 and 2. With 5 nothing is selected, the note is unavailable
    // as for any format other than 2, and showing the page does not count as an edit that would
    // overwrite the 5.
    m_stamp->StampBook().StampImageFormat(5);
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    EXPECT_EQ(w.cmboxStampImageFormat.ListIndex(), -1);
    EXPECT_FALSE(w.chkAttachNote.Enabled());
    EXPECT_FALSE(w.StampPropertyModify());
}

TEST_F(PropertyStampTest, AStampPlacedInLineIsNeverRotated)
{
    Connect();
    TwoStamps();
    for (bool inLine : {true, false}) {
        // Set before the window opens, like the other stamp values. The cancel at the end of each
        // turn closes the window, so the second turn gets one that has fetched the new placement.
        m_stamp->StampInline(inLine);
        frmPropertyStamp& w = Window();
        ScriptedUser::SelectTab(w, u"tabProperty", 2);
        EXPECT_EQ(EnabledStates(w, {u"labelStampRotation", u"cmboxStampRotation", u"labelStampRotationDeg"}),
                  std::vector<bool>(3, !inLine));
        ScriptedUser::Click(w, u"cmdCancel");
    }
}

struct RotationCase {
    const char* name;
    std::u16string typed;
    std::int16_t rotation;
};

class Rotation : public PropertyStampTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(Rotation, TextBecomesAnIntegerAndAnythingElseZero)
{
    Connect();
    TwoStamps();
    // 7 is none of the expected results, so each case, including those that end at 0, changes the
    // value and must set the modified flag.
    m_stamp->StampRotation(7);
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    ScriptedUser::Type(w, u"cmboxStampRotation", GetParam().typed);
    EXPECT_EQ(w.Working().StampRotation, GetParam().rotation);
    EXPECT_TRUE(w.StampPropertyModify());
    ScriptedUser::Click(w, u"cmdOK");
    EXPECT_EQ(m_stamp->StampBook().StampRotation(), GetParam().rotation);
}

// Halves go to the even neighbour: 45.5 becomes 46 but 44.5 becomes 44, while 30.7 simply rounds
// to 31. 40000 is above 32767, the largest 16-bit value, and counts as 0 just like a word or an
// empty text; it is not cut down to the limit.
INSTANTIATE_TEST_SUITE_P(PropertyStamp, Rotation, ::testing::Values(
    RotationCase{"Whole", u"90", 90},
    RotationCase{"Negative", u"-90", -90},
    RotationCase{"HalfUpToEven", u"45.5", 46},
    RotationCase{"HalfDownToEven", u"44.5", 44},
    RotationCase{"Decimals", u"30.7", 31},
    RotationCase{"Word", u"右", 0},
    RotationCase{"Empty", u"", 0},
    RotationCase{"OutOfRange", u"40000", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyStampTest, ChoosingARotationFromTheListTakesIt)
{
    Connect();
    TwoStamps();
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    EXPECT_EQ(w.cmboxStampRotation.Items(), (std::vector<std::u16string>{u"0", u"90", u"180", u"270"}));
    // Choosing from the list reaches the working copy by itself, without typing or leaving the
    // box.
    ScriptedUser::Choose(w, u"cmboxStampRotation", u"270");
    EXPECT_EQ(w.Working().StampRotation, 270);
    EXPECT_TRUE(w.cmdApply.Enabled());
}

// ---- The date lists and the date-format file.

class DateFormatFile : public PropertyStampTest {
protected:
    void SetUp() override
    {
        PropertyStampTest::SetUp();
        // Written before Connect. The contents mix the cases: a pattern already built in, one
        // padded with blanks and repeated without them, an empty line, a line of blanks, and a
        // lone CR that ends "mm-dd" just as CR LF ends the others. Three new patterns remain:
        // "dd.mm.yyyy", "mm-dd" and "yyyy年".
        Write(Data() / "#ZmStamp.DF0", "yyyy/mm/dd\r\n  dd.mm.yyyy  \r\n\r\ndd.mm.yyyy\r\n   \r\nmm-dd\ryyyy年");
        Connect();
    }
    // Patterns from the file are expected behind the built-in ones, in the order in which they
    // were first read.
    static std::vector<std::u16string> Expected(std::vector<std::u16string> added)
    {
        std::vector<std::u16string> items = CZmStampDateList::BuiltInItems();
        items.insert(items.end(), added.begin(), added.end());
        return items;
    }
    // Kept beside its port so that tests can press keys and read the launches. Each object must be
    // declared before the port built from it.
    std::shared_ptr<zm::system::FakeKeyState> keys = std::make_shared<zm::system::FakeKeyState>();
    zm::system::ScopedPort<zm::system::KeyState> keyPort{keys};
    std::shared_ptr<zm::system::ScriptedProcessLauncher> launcher =
        std::make_shared<zm::system::ScriptedProcessLauncher>();
    zm::system::ScopedPort<zm::system::ProcessLauncher> launcherPort{launcher};
};

TEST_F(DateFormatFile, AddsItsNewPatternsTrimmedOnceAndNoBlankOnes)
{
    frmPropertyStamp& w = Window();
    const auto expected = Expected({u"dd.mm.yyyy", u"mm-dd", u"yyyy年"});
    EXPECT_EQ(w.cmboxStampDate.Items(), expected);
    EXPECT_EQ(w.cmboxNowParamFormat.Items(), expected);
}

TEST_F(DateFormatFile, DecidesWhichDateTextsArePatterns)
{
    // Asked of the add-in object with the window never shown: the list loads hidden.
    EXPECT_TRUE(m_stamp->IsStampDateItem(u"yy/mm/dd"));
    // The comparison is exact. Capitals do not match, and blanks around the text are not removed
    // here, although they are when the file is read.
    EXPECT_FALSE(m_stamp->IsStampDateItem(u"YY/MM/DD"));
    EXPECT_TRUE(m_stamp->IsStampDateItem(u"dd.mm.yyyy"));
    EXPECT_FALSE(m_stamp->IsStampDateItem(u"  dd.mm.yyyy  "));
    EXPECT_FALSE(m_stamp->IsStampDateItem(u""));
}

TEST_F(DateFormatFile, AltCtrlShiftEnterInTheDateListReadsTheFileAgain)
{
    frmPropertyStamp& w = Window();
    // The new file drops two of the earlier patterns, repeats one and adds one, which shows
    // whether reading again replaces or adds.
    Write(Data() / "#ZmStamp.DF0", "mm-dd\r\nyy.m.d\r\n\r\n");
    ScriptedUser::PressKey(w, u"cmboxStampDate", zm::forms::vbKeyReturn, zm::forms::vbCtrlMask | zm::forms::vbShiftMask);
    // 31 entries are 28 built-in patterns plus the three from the file. The number is written out
    // here and in the next test, so a longer built-in list changes both.
    EXPECT_EQ(w.cmboxStampDate.ListCount(), 31);   // not without Alt
    ScriptedUser::PressKey(w, u"cmboxStampDate", zm::forms::vbKeyReturn, kAllModifiers);
    // Reading again only adds. "dd.mm.yyyy" and "yyyy年" stay although the file no longer has them,
    // "mm-dd" is not listed twice, and "yy.m.d" goes to the end, in both lists.
    const auto expected = Expected({u"dd.mm.yyyy", u"mm-dd", u"yyyy年", u"yy.m.d"});
    EXPECT_EQ(w.cmboxStampDate.Items(), expected);
    EXPECT_EQ(w.cmboxNowParamFormat.Items(), expected);
    EXPECT_TRUE(launcher->calls.empty());
}

TEST_F(DateFormatFile, AltCtrlShiftTabInTheDateListOpensTheFileInTheEditor)
{
    frmPropertyStamp& w = Window();
    const std::u16string path = m_stamp->UserBook().DateFormatFilePath();
    // Whether Tab is down is asked of the key state, not taken from the key event. The event sent
    // below is therefore an "X", and the command still runs.
    keys->Press(zm::system::Key::Tab);   // held with another key
    ScriptedUser::PressKey(w, u"cmboxStampDate", 'X', kAllModifiers);
    const std::vector<std::u16string> expected = {u"xdg-open", zm::text::FromUtf8(zm::fso::NativePath(path))};
    // Exactly one launch, with the program and the file's path as separate arguments. The
    // unchanged count after it shows that opening the editor does not read the file again.
    EXPECT_EQ(launcher->calls, std::vector<std::vector<std::u16string>>{expected});
    EXPECT_EQ(w.cmboxStampDate.ListCount(), 31);
}

// ---- Failures.

TEST_F(PropertyStampTest, AHostThatCannotBeAskedLeavesTheSecurityTabFilledAndItsRulesApplied)
{
    // An add-in object set up without a host: the page cannot ask the host's capabilities.
    m_stamp->SetUpWithoutHost();
    m_stamp->StampBook().NewStamp(u"Alpha");
    m_stamp->StampBook().StampApproval(true);
    m_stamp->StampBook().StampApprovalKey(u"K-9");
    m_stamp->StampBook().StampVersionUp(true);
    // Owned by the test and tied to the add-in object by BuildForm, as Window() relies on the
    // connected add-in's own command.
    frmPropertyStamp w;
    w.BuildForm(m_stamp.Get());
    w.Show();
    Seen();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    const auto boxes = NewBoxTexts();
    // Stops the test here if there is no box, as the next line reads the first one.
    ASSERT_EQ(boxes.size(), 1u);   // one failure, told once
    EXPECT_NE(boxes[0].find(u"frmPropertyStamp.RefreshStampSecurityPage"), std::u16string::npos);
    EXPECT_EQ(w.chkStampApproval.Value(), zm::forms::vbChecked);
    EXPECT_EQ(w.txtStampApprovalKey.Text(), u"K-9");
    EXPECT_EQ(w.chkStampVersionUp.Value(), zm::forms::vbChecked);
    // Version-up is on in the book but its controls are disabled, as the host could not confirm
    // them. The three approval controls need no answer from the host and are enabled as the stamp
    // says.
    EXPECT_EQ(EnabledStates(w, kSecurityControls),
              (std::vector<bool>{false, false, false, false, false, false, false, false, true, true, true}));
    w.Unload();
    w.RemoveForm();
}

TEST_F(PropertyStampTest, AFailedApplyKeepsTheWindowOpenWithItsEdits)
{
    Connect();
    TwoStamps();
    // The test's own window, because it has to cut the tie to the add-in object and restore it
    // while the window stays open.
    frmPropertyStamp w;
    w.BuildForm(m_stamp.Get());
    w.Show();
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    ScriptedUser::Type(w, u"txtStampApprovalKey", u"K-7");
    w.RemoveForm();   // nothing left to write through
    Seen();
    ScriptedUser::Click(w, u"cmdOK");
    // The message names the method that failed. Window, modified flag and typed text are checked
    // after it, since the user must be able to try again.
    const auto boxes = NewBoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(u"frmPropertyStamp.ApllyStampProperty"), std::u16string::npos);
    EXPECT_TRUE(w.IsVisible());
    EXPECT_TRUE(w.StampPropertyModify());
    EXPECT_EQ(w.txtStampApprovalKey.Text(), u"K-7");

    // Tied to the add-in object again, the same window applies the edit it kept. "K-7" reaches the
    // book without being typed a second time, and this time OK closes the window.
    w.BuildForm(m_stamp.Get());
    ScriptedUser::Click(w, u"cmdOK");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(m_stamp->StampBook().StampApprovalKey(), u"K-7");
    w.RemoveForm();
}

// ---- Pictures.

class Pictures : public PropertyStampTest, public ::testing::WithParamInterface<int> {};

TEST_P(Pictures, EachTabIsLaidOutWithoutFaults)
{
    Connect();
    TwoStamps();
    // These settings fill the pages with ticked boxes and enabled fields; format 2 is needed for
    // the note fields to be drawn as enabled.
    m_stamp->StampBook().StampProtect(true);
    m_stamp->StampBook().StampImageFormat(2);
    m_stamp->StampBook().AttachNote(true);
    frmPropertyStamp& w = Window();
    ScriptedUser::SelectTab(w, u"tabProperty", GetParam());
    // The tab number is part of the picture's name, giving frmPropertyStamp-0 to
    // frmPropertyStamp-2, so the three cases do not share one picture.
    ExpectFormPicture(w, "frmPropertyStamp-" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(PropertyStamp, Pictures, ::testing::Values(0, 1, 2));

} // namespace
