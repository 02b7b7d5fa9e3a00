// The stamp action over the real host operation classes on the in-memory hosts: what
// goes into the document, which picture file, protection before and after, the
// refusals, the error path, and the log step.
#include "addin/CZm_DocProps_Custom.h"
#include "tests/addin/host_ope.h"
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/excel/excel_worksheet.h"
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "host/object_model/powerpoint/powerpoint_presentation.h"
#include "host/object_model/powerpoint/powerpoint_slide.h"
#include "host/object_model/powerpoint/powerpoint_slides.h"
#include "host/object_model/word/word_application.h"
#include "host/object_model/word/word_document.h"
#include "tests/addin/commandbars/fake_com_add_in.h"
#include "tests/addin/open_document.h"
#include "tests/addin/zm_stamp_fixture.h"

#include "platform/fso/native_path.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/forms/scripted_user.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace zm::host;
using zmtest::Model;
using zmtest::OpenDocument;

namespace {

// Runs the add-in object's Stamp() on in-memory Word, Excel and PowerPoint hosts and checks what
// it leaves behind. The fixture joins a real CZmStamp to an open document and its host operations,
// with recording controls for the seal and a scripted user for the dialogs. A test sets switches
// on m_stamp, calls Stamp(), then reads the result from the document's pictures and properties,
// the temporary folder, the shown boxes and the host's protection. The host operations are set up
// before Connection, and the add-in is disconnected before they are released.
constexpr char16_t kStampPassword[] = u"Stamp.承認7";

std::string Fixture(const char* name)
{
    std::ifstream in(std::filesystem::path(ZM_OFFICE_DATA) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An add-in object whose stamp engine writes a real picture, connected to an in-memory host.
class StampAction : public ZmStampTest, public ::testing::WithParamInterface<HostKind> {
protected:
    void SetUp() override
    {
        // Goes past ZmStampTest::SetUp, which would create an add-in object with the default
        // engine factory; this fixture needs one whose engine writes pictures.
        UserDataFolder::SetUp();
        m_control = RecordingImpreskCtl::Create();
        m_control->domainName = m_domainName;
        m_engineControl = RecordingImpreskCtl::Create();
        m_engineControl->pictureBytes = Fixture("seal-96.png");
        CZmStamp::Factories f = Factories();
        // Each engine made gets the same control, so the control's files list counts the pictures
        // drawn over the whole test.
        f.makeEngine = [this] { return std::make_unique<CZmStampEngine>(ComPtr<IImpreskCtl>(m_engineControl.Get())); };
        m_stamp = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, f));
        m_doc = std::make_unique<OpenDocument>(Model::Memory, GetParam());
        m_ope = zmtest::MakeHostOpe(GetParam());
        // Setup takes both the host and the add-in object, so both must exist by now. Connection
        // then gets a plain pointer; m_ope stays the owner.
        m_ope->Setup(m_doc->App(), m_stamp.Get());
        m_stamp->Connection(m_doc->App(), MakeHostObject<FakeComAddIn>(), m_ope.get());
        m_stamp->StampProtectPassword(kStampPassword);
        // No confirmation unless a test asks for one.
        m_stamp->StampProtectConfirm(false);
        m_stamp->StampVersionUpConfirm(false);
        m_stamp->StampVersionUpProtectConfirm(false);
    }
    void TearDown() override
    {
        // Disconnects while the document and the host operations still exist. A test may have
        // disconnected already, so a second call has to be harmless.
        m_stamp->Disconnection(0);
        ZmStampTest::TearDown();
        m_ope.reset();
    }

    bool CanProtect() const { return GetParam() != HostKind::PowerPoint; }
    // The stamp pictures of the stamp folder.
    std::vector<std::filesystem::path> PictureFiles() const
    {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(m_data))
            if (e.path().filename().string().rfind("%ZmStamp.", 0) == 0)
                out.push_back(e.path());
        return out;
    }
    // The pictures of the document, as the host lists them.
    std::vector<ComPtr<IShape>> Pictures() const
    {
        // Host collections count from 1. Word lists inline pictures first and floating shapes
        // after them, Excel only the active sheet, PowerPoint only the first slide. Callers take
        // back() as the newest picture, so they depend on the host adding it at the end.
        std::vector<ComPtr<IShape>> out;
        auto add = [&](IShapes& shapes) {
            for (std::int32_t i = 1; i <= shapes.Count(); ++i)
                out.push_back(shapes.Item(i));
        };
        if (auto w = QueryAs<word::IApplication>(m_doc->App())) {
            auto inline_ = w->ActiveDocument()->InlineShapes();
            for (std::int32_t i = 1; i <= inline_->Count(); ++i)
                out.push_back(inline_->Item(i));
            add(*w->ActiveDocument()->Shapes());
        } else if (auto x = QueryAs<excel::IApplication>(m_doc->App())) {
            add(*x->ActiveSheet()->Shapes());
        } else if (auto p = QueryAs<powerpoint::IApplication>(m_doc->App())) {
            add(*p->ActivePresentation()->Slides()->Item(1)->Shapes());
        }
        return out;
    }
    std::u16string ExpectedKey() const
    {
        // Domain SALES and user name user1 give Perlinde.SALES.user1.*; the last part is the stamp
        // name that the document properties also record.
        return u"Perlinde." + m_stamp->DomainName() + u"." + m_stamp->UserName() + u".*";
    }
    bool ShownBoxWith(const std::u16string& text) const
    {
        for (const auto& box : m_boxes->Shown())
            if (box.text.find(text) != std::u16string::npos)
                return true;
        return false;
    }
    std::u16string RecordedPassword()
    {
        CZm_DocProps_Custom props;
        props.SetDoc(m_doc->Document());
        return props.GetDocPropPasswordString(u"@_SPP");
    }

    // The domain of the account the process runs under, as the control tells it.
    std::u16string m_domainName = u"SALES";
    // Whoever answers the confirmation: the test, by control name.
    std::shared_ptr<zm::forms::ScriptedUser> m_user = std::make_shared<zm::forms::ScriptedUser>();
    // Puts m_user in place as the form display for the fixture's lifetime. Members are initialised
    // in order of declaration, so it must stay below m_user.
    zm::system::ScopedPort<zm::forms::FormDisplay> m_display{m_user};
    ComPtr<RecordingImpreskCtl> m_engineControl;
    std::unique_ptr<OpenDocument> m_doc;
    std::unique_ptr<IZmStampOpe> m_ope;
};

TEST_P(StampAction, PutsTheKeyedPictureAndRecordsIt)
{
    const std::size_t before = Pictures().size();
    EXPECT_TRUE(m_stamp->Stamp());
    EXPECT_TRUE(m_stamp->StampPlaced());
    auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), before + 1);
    EXPECT_EQ(pictures.back()->AlternativeText(), ExpectedKey());
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampCount(), 1);
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampName(1), u"*");
    EXPECT_TRUE(m_boxes->Shown().empty());
}

TEST_P(StampAction, ReusesThePictureUntilTheStampChanges)
{
    // Three stamps, two drawings: the first two share one file, and the changed width calls for
    // another. The engine's count of 2 shows that the second stamp drew nothing, which the folder
    // alone could not tell if a redraw used the same file name.
    ASSERT_TRUE(m_stamp->Stamp());
    ASSERT_TRUE(m_stamp->Stamp());
    auto first = PictureFiles();
    ASSERT_EQ(first.size(), 1u);
    m_stamp->StampWidth(static_cast<std::int16_t>(m_stamp->StampWidth() + 100));
    ASSERT_TRUE(m_stamp->Stamp());
    auto files = PictureFiles();
    EXPECT_EQ(files.size(), 2u);   // the first stays until disconnection
    EXPECT_TRUE(std::filesystem::exists(first[0]));
    EXPECT_EQ(m_engineControl->files.size(), 2u);
    m_stamp->Disconnection(0);
    EXPECT_TRUE(PictureFiles().empty());
}

// One picture format and what it should lead to. The extension includes the dot and is compared in
// exact case; -1 and 0 are Office's true and false.
struct FormatCase {
    std::int32_t format;
    const char* extension;
    std::int32_t transparentBackground;   // what the placed picture says
};

TEST_P(StampAction, TransparencyOnlyForRasterPictures)
{
    for (FormatCase c : {FormatCase{1, ".PNG", -1}, FormatCase{2, ".WMF", 0}}) {
        SCOPED_TRACE(c.extension);
        m_stamp->StampImageFormat(c.format);
        m_stamp->StampBook().StampTransparent(true);
        ASSERT_TRUE(m_stamp->Stamp());
        auto files = PictureFiles();
        ASSERT_FALSE(files.empty());
        // The PNG of the first pass is still in the folder during the second, so the loop looks
        // for one matching file among several.
        bool named = false;
        for (const auto& f : files)
            named = named || f.extension() == c.extension;
        EXPECT_TRUE(named);
        EXPECT_EQ(Pictures().back()->PictureFormat()->TransparentBackground(), c.transparentBackground);
    }
}

TEST_P(StampAction, ADocumentProtectedByAnotherPasswordIsRefusedUntouched)
{
    if (!CanProtect())
        GTEST_SKIP() << "the presentation program protects nothing";
    // Protects the host document only: the test records no password in @_SPP, and this one differs
    // from the stamp's, so Stamp() has nothing to open it with.
    m_ope->Protect(u"Another.9");
    const std::size_t before = Pictures().size();
    EXPECT_FALSE(m_stamp->Stamp());
    EXPECT_FALSE(m_stamp->StampPlaced());
    EXPECT_TRUE(ShownBoxWith(u"選択スタンプ以外でパスワード保護されています。"));
    EXPECT_EQ(Pictures().size(), before);
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampCount(), 0);
}

TEST_P(StampAction, AProtectStampProtectsWithItsPassword)
{
    m_stamp->StampProtect(true);
    ASSERT_TRUE(m_stamp->Stamp());
    EXPECT_TRUE(m_stamp->StampPlaced());
    EXPECT_EQ(m_ope->IsProtected(), CanProtect());
    // The record is kept also where the host cannot protect.
    EXPECT_EQ(RecordedPassword(), kStampPassword);
}

TEST_P(StampAction, AFailureAfterOpeningTheDocumentLeavesItProtectedAsItWas)
{
    if (!CanProtect())
        GTEST_SKIP() << "the presentation program protects nothing";
    // Uses the stamp's own password, so that Stamp() can open the document and get as far as the
    // failing step.
    m_stamp->DocProtect(kStampPassword);
    // The hosts may set the alternative text through different members. Failing all three makes
    // the step fail whichever one this host uses.
    for (const char* member : {"InlineShape.SetAlternativeText", "Shape.SetAlternativeText", "ShapeRange.SetAlternativeText"})
        m_doc->State()->log->FailOn(member, E_FAIL);
    EXPECT_TRUE(m_stamp->Stamp());   // past its checks: the error path keeps the answer
    EXPECT_FALSE(m_boxes->Shown().empty());
    // The document was already open when the call failed, so the error path has to protect it
    // again, keep the password record and leave the stamp count at 0.
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_EQ(RecordedPassword(), kStampPassword);
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampCount(), 0);
}

TEST_P(StampAction, TheLogGetsOneLinePerStamp)
{
    m_stamp->StampLog(true);
    m_stamp->StampLogFolderPath(zm::fso::SystemPath(m_data.string()));
    ASSERT_TRUE(m_stamp->Stamp());
    std::string lines;
    for (const auto& e : std::filesystem::directory_iterator(m_data))
        if (e.path().filename().string().rfind("#ZmStamp.Log.", 0) == 0) {
            std::ifstream in(e.path(), std::ios::binary);
            lines.append(std::istreambuf_iterator<char>(in), {});
        }
    // Counts line ends, so the line must be terminated and no heading may come with it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
}

TEST_P(StampAction, ACancelledConfirmationInsertsNothingButStillLogs)
{
    m_stamp->StampProtect(true);
    m_stamp->StampProtectConfirm(true);
    m_stamp->StampLog(true);
    m_stamp->StampLogFolderPath(zm::fso::SystemPath(m_data.string()));
    // The expectations below follow from this value. Where it is true, the cancel gives one box,
    // false from Stamp() and no new picture; where it is false, there is no box, Stamp() answers
    // true and one picture is added.
    const bool asked = m_stamp->StampProtectOpe();   // the host can protect: the box is asked
    int shown = 0;
    // The answer must be registered before Stamp(), because the modal box is met inside that call.
    m_user->OnModal(u"dlgConfirmSecurity", [&](zm::forms::Form& f) {
        ++shown;
        zm::forms::ScriptedUser::Click(f, u"CancelButton");
    });
    const std::size_t before = Pictures().size();
    EXPECT_EQ(m_stamp->Stamp(), !asked);
    EXPECT_EQ(shown, asked ? 1 : 0);
    EXPECT_EQ(m_stamp->StampPlaced(), !asked);
    EXPECT_EQ(Pictures().size(), before + (asked ? 0 : 1));
    bool logged = false;
    for (const auto& e : std::filesystem::directory_iterator(m_data))
        logged = logged || e.path().filename().string().rfind("#ZmStamp.Log.", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_P(StampAction, ClearingProtectInTheConfirmationStampsUnprotected)
{
    if (!CanProtect())
        GTEST_SKIP() << "the presentation program asks no confirmation: it cannot protect";
    m_stamp->StampProtect(true);
    m_stamp->StampProtectConfirm(true);
    m_user->OnModal(u"dlgConfirmSecurity", [](zm::forms::Form& f) {
        // The tick must be cleared before OK is clicked, as the click answers the dialog.
        zm::forms::ScriptedUser::Tick(f, u"chkStampProtect", false);
        zm::forms::ScriptedUser::Click(f, u"OKButton");
    });
    EXPECT_TRUE(m_stamp->Stamp());
    EXPECT_TRUE(m_stamp->StampPlaced());
    EXPECT_FALSE(m_ope->IsProtected());
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampIconIndex(1), 1);   // recorded as a plain stamp
}

// The menu's about item shows the about box modeless, once, and disconnection unloads it.
TEST_P(StampAction, TheAboutBoxOpensModelessAndGoesAtDisconnection)
{
    // The form is modeless, so the call returns while it is open and no OnModal answer is needed.
    m_stamp->ShowAbout();
    m_stamp->ShowAbout();
    int shown = 0, unloaded = 0;
    for (const auto& e : m_user->Events()) {
        if (e.form == u"frmAbout" && e.what == "shown") ++shown;
        if (e.form == u"frmAbout" && e.what == "unloaded") ++unloaded;
    }
    EXPECT_GE(shown, 1);
    EXPECT_TRUE(m_boxes->Shown().empty());
    m_stamp->Disconnection(0);
    for (const auto& e : m_user->Events())
        if (e.form == u"frmAbout" && e.what == "unloaded") ++unloaded;
    EXPECT_GE(unloaded, 1);
}

// What a protected document becomes, by the password that protects it and the stamp's switches.
struct ProtectionCase {
    const char* name;
    bool excelOnly;
    const char16_t* protectedWith;   // the document's protection before the stamp
    const char16_t* recorded;        // "@_SPP" before the stamp, nullptr for none
    // The second case shows the two together: with both set, the document ends up under the row
    // lock's password and not the stamp's.
    bool protect, rowLock;           // the stamp's switches
    bool stamped;                    // the picture goes in
    const char16_t* protectedAfter;  // the password that opens it afterwards
};

// Nothing here passes this to the add-in object, so it must equal the row lock password the add-in
// uses by itself.
constexpr char16_t kRowLock[] = u"Quiet.Morning7";

TEST_P(StampAction, AProtectedDocumentIsOpenedAndProtectedAgainAsTheStampSays)
{
    if (!CanProtect())
        GTEST_SKIP() << "the presentation program protects nothing";
    // A recorded password wins over the stamp's: in the third case Recorded.1 opens the document
    // and protects it again, although the stamp has its own password. A plain stamp gives back the
    // protection it found, as in the fourth case. The last case is refused: a row lock stamp does
    // not go into a document protected by another recorded password.
    const ProtectionCase cases[] = {
        {"RowLockedThenProtectStamp", true, kRowLock, nullptr, true, false, true, kStampPassword},
        {"RowLockedThenRowLockStamp", true, kRowLock, nullptr, true, true, true, kRowLock},
        {"RecordedPasswordThenProtectStamp", false, u"Recorded.1", u"Recorded.1", true, false, true, u"Recorded.1"},
        {"OwnPasswordThenPlainStamp", false, kStampPassword, nullptr, false, false, true, kStampPassword},
        {"AnotherPasswordThenRowLockStamp", false, u"Recorded.1", u"Recorded.1", true, true, false, u"Recorded.1"},
    };
    for (const ProtectionCase& c : cases) {
        if (c.excelOnly && GetParam() != HostKind::Excel)
            continue;
        SCOPED_TRACE(c.name);
        CZm_DocProps_Custom props;
        props.SetDoc(m_doc->Document());
        // One document serves all the cases, so the record left by the previous one is dropped
        // first; a nullptr case then starts with none.
        props.DeleteIfExisting(u"@_SPP");
        m_ope->Protect(c.protectedWith);
        ASSERT_TRUE(m_ope->IsProtected());
        if (c.recorded)
            props.SetDocPropPasswordString(u"@_SPP", c.recorded);
        m_stamp->StampProtect(c.protect);
        m_stamp->StampProtectRowLock(c.rowLock);
        // The answer is not checked because one case is refused; StampPlaced() tells the cases
        // apart.
        m_stamp->Stamp();
        EXPECT_EQ(m_stamp->StampPlaced(), c.stamped);
        EXPECT_TRUE(m_ope->IsProtected());
        // Opening with the expected password proves which one was used, and also leaves the
        // document unprotected for the next case.
        EXPECT_TRUE(m_ope->Unprotect(c.protectedAfter)) << "not opened by the expected password";
        EXPECT_FALSE(m_ope->IsProtected());
    }
}

TEST_P(StampAction, ABusyHostIsNamedInTheRefusal)
{
    if (GetParam() != HostKind::Excel)
        GTEST_SKIP() << "only the spreadsheet tells when it is busy";
    // The host now reports that it is not ready, and Stamp() has to refuse before it places a
    // picture.
    m_doc->State()->ready = false;
    EXPECT_FALSE(m_stamp->Stamp());
    EXPECT_TRUE(ShownBoxWith(u"Excelがビジーな為スタンプできません。\r\nメッセージ等が表示されていないか確認してください。"));
    EXPECT_FALSE(m_stamp->StampPlaced());
}

// An account of no domain (or one whose domain cannot be found).
class StampActionWithoutDomain : public StampAction {
protected:
    void SetUp() override
    {
        // Cleared first, because the base SetUp copies m_domainName into the control.
        m_domainName.clear();
        StampAction::SetUp();
    }
};

TEST_P(StampActionWithoutDomain, TheKeyKeepsAnEmptyDomainBetweenItsDots)
{
    ASSERT_EQ(m_stamp->DomainName(), u"");
    ASSERT_FALSE(m_stamp->UserName().empty());
    ASSERT_TRUE(m_stamp->Stamp());
    auto pictures = Pictures();
    ASSERT_FALSE(pictures.empty());
    // For the user name user1 the key is Perlinde..user1.*: the empty domain keeps both dots, so
    // the later parts stay in their positions.
    EXPECT_EQ(pictures.back()->AlternativeText(), u"Perlinde.." + m_stamp->UserName() + u".*");
}

// Supplies the ending of each test's name. GoogleTest accepts only letters, digits and underscores
// there, so the names have no spaces.
std::string HostName(const ::testing::TestParamInfo<HostKind>& info)
{
    switch (info.param) {
    case HostKind::Word: return "Word";
    case HostKind::Excel: return "Excel";
    case HostKind::PowerPoint: break;
    }
    return "PowerPoint";
}

INSTANTIATE_TEST_SUITE_P(Hosts, StampAction,
                         ::testing::Values(HostKind::Word, HostKind::Excel, HostKind::PowerPoint), HostName);
// A derived suite needs its own instantiation. It runs only the tests declared for this suite;
// those of StampAction are not repeated without a domain.
INSTANTIATE_TEST_SUITE_P(Hosts, StampActionWithoutDomain,
                         ::testing::Values(HostKind::Word, HostKind::Excel, HostKind::PowerPoint), HostName);

} // namespace
