// The add-in object's commands and identity: the stamp name check, the
// stamp button face, the stamp book commands, the stamp information and
// protection messages, help through the process launcher, and the identity
// caches.
#include "tests/addin/fake_ope.h"
#include "tests/addin/zm_stamp_fixture.h"

#include "stampbook/modZmStamp.h"

#include "host/memory/memory_application.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/word/word_application.h"
#include "platform/fso/native_path.h"
#include "platform/system/process_launcher.h"

namespace {

using zm::ui::MsgBoxIcon;

// Connects the stamp object to an in-memory Word application and to a FakeOpe that records what
// the host is asked to do. Tests set switches on m_ope or the stamp book, call a command on
// m_stamp, then check the message boxes and the recorded calls.
class Commands : public ZmStampTest {
protected:
    void SetUp() override
    {
        // The base comes first, since m_stamp and m_boxes used below are set up there.
        ZmStampTest::SetUp();
        auto state = std::make_shared<zm::host::memory::HostState>();
        state->word = std::make_shared<zm::host::memory::WordDocumentData>();
        m_app = zm::host::memory::MakeMemoryApplication(state);
        // The stamp gets the address of m_ope, so the tests can change its switches after the
        // connection and the stamp sees the change.
        m_stamp->Connection(m_app, FakeComAddIn::Create(), &m_ope);
        // Boxes shown up to here belong to the set-up; Boxes() leaves them out.
        m_boxesBefore = m_boxes->Shown().size();
    }
    void TearDown() override
    {
        // Done before the base is torn down and while m_ope still lives: m_ope is a member of this
        // class and is destroyed before those of the base.
        m_stamp->Disconnection(0);
        ZmStampTest::TearDown();
    }
    // The boxes shown since SetUp: text and icon.
    std::vector<std::pair<std::u16string, MsgBoxIcon>> Boxes() const
    {
        std::vector<std::pair<std::u16string, MsgBoxIcon>> boxes;
        const auto shown = m_boxes->Shown();
        for (std::size_t i = m_boxesBefore; i < shown.size(); ++i)
            boxes.emplace_back(shown[i].text, shown[i].icon);
        return boxes;
    }
    // Until a test calls this, m_ope has no document, and that is the state in which commands
    // report that none was found.
    void OpenDocument()
    {
        m_ope.document = zm::host::QueryAs<zm::host::IHostDocument>(
            zm::host::QueryAs<zm::host::word::IApplication>(m_app)->ActiveDocument());
        ASSERT_TRUE(m_ope.document);
    }

    FakeOpe m_ope;
    ComPtr<zm::host::IHostApplication> m_app;
    std::size_t m_boxesBefore = 0;
};

struct NameCase {
    const char* name;
    std::u16string stampName;
    std::u16string refusal;   // "" when the name is accepted
};

class StampName : public Commands, public ::testing::WithParamInterface<NameCase> {};

TEST_P(StampName, IsRefusedWithItsReasonOrAccepted)
{
    // Gives the rows about existing names something to collide with.
    ASSERT_TRUE(m_stamp->StampBook().NewStamp(u"Alpha"));
    const NameCase& c = GetParam();
    EXPECT_EQ(m_stamp->IsStampName(c.stampName), c.refusal.empty());
    if (c.refusal.empty()) {
        EXPECT_TRUE(Boxes().empty());
    } else {
        // Exactly one box: a refused name gets one reason, even when more than one could apply.
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].first, c.refusal);
        EXPECT_EQ(Boxes()[0].second, MsgBoxIcon::Critical);
        EXPECT_EQ(m_boxes->Shown().back().title, u"Zelmarc/Office Perlinde");
    }
}

// "ALPHA" is refused because of Alpha, so case does not count. "*" is taken without having been
// made, as the base stamp is always there. Two blanks are accepted: the name is not trimmed before
// the test for empty.
INSTANTIATE_TEST_SUITE_P(Cases, StampName, ::testing::Values(
    NameCase{"Empty", u"", u"スタンプ名を入力してください。"},
    NameCase{"CommaBeforeExistence", u"Alpha,", u"カンマ文字は使用できません。"},
    NameCase{"BaseStamp", u"*", u"入力したスタンプ名は既に存在します。"},
    NameCase{"UsedWhateverTheCase", u"ALPHA", u"入力したスタンプ名は既に存在します。"},
    NameCase{"Blanks", u"  ", u""},
    NameCase{"New", u"承認印", u""}),
    [](const auto& info) { return std::string(info.param.name); });

// The stamp's five switches, what the host can do, and the number of the button face that must
// come out.
struct FaceCase {
    const char* name;
    bool protect, versionUp, versionUpProtect, rowLock, approval;
    bool hostVersionUp;
    std::int16_t face;
};

class StampFace : public Commands, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(StampFace, FollowsTheKindAndTheApprovalSwitch)
{
    const FaceCase& c = GetParam();
    CZmStampBook& book = m_stamp->StampBook();
    book.StampProtect(c.protect);
    book.StampVersionUp(c.versionUp);
    book.StampVersionUpProtect(c.versionUpProtect);
    book.StampProtectRowLock(c.rowLock);
    book.StampApproval(c.approval);
    // One column drives both version switches of the host, so a row has either both or neither.
    m_ope.versionUp = c.hostVersionUp;
    m_ope.versionUpProtect = c.hostVersionUp;
    EXPECT_EQ(m_stamp->StampPictureID(), c.face);
}

// The numbers add up: 100, or 120 with approval, plus 1 for protection, plus 2 for a version or 4
// when the version is protected too. All three with approval give 120 + 1 + 4 = 125. Row lock
// starts from 110 and has no approval faces: 113 stands in two rows, with the switch off and on.
INSTANTIATE_TEST_SUITE_P(Kinds, StampFace, ::testing::Values(
    FaceCase{"Plain", false, false, false, false, false, true, 100},
    FaceCase{"PlainApproval", false, false, false, false, true, true, 120},
    FaceCase{"Protect", true, false, false, false, false, true, 101},
    FaceCase{"VersionUp", false, true, false, false, false, true, 102},
    FaceCase{"ProtectVersionUp", true, true, false, false, true, true, 123},
    FaceCase{"VersionUpProtect", false, true, true, false, false, true, 104},
    FaceCase{"All", true, true, true, false, true, true, 125},
    FaceCase{"RowLock", true, false, false, true, true, true, 111},
    FaceCase{"RowLockVersionUp", true, true, false, true, false, true, 113},
    FaceCase{"RowLockVersionUpApproval", true, true, false, true, true, true, 113},
    FaceCase{"RowLockAll", true, true, true, true, false, true, 115},
    // A host that saves no versions: the stamp's switch stays, the face is the plain one.
    FaceCase{"HostWithoutVersions", false, true, true, false, false, false, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, CapabilitySwitchesCombineTheStampAndTheHost)
{
    m_stamp->StampBook().StampVersionUp(true);
    m_ope.versionUp = false;
    // The Ope form needs both the stamp's switch and the host's; the plain form answers the
    // stamp's setting alone, which a host without versions must not change.
    EXPECT_FALSE(m_stamp->StampVersionUpOpe());
    EXPECT_TRUE(m_stamp->StampVersionUp());
}

TEST_F(Commands, SelectingTheSelectedStampDoesNothing)
{
    ASSERT_TRUE(m_stamp->StampBook().NewStamp(u"Alpha"));
    // Set on the book directly, which tells the host nothing, so the count of "StampSelected *"
    // can be 0 below.
    m_stamp->StampBook().SelectStamp(u"*");
    m_stamp->SelectStamp(u"*");
    m_stamp->SelectStamp(u"Alpha");
    // Already selected by the line before; a second notice to the host would make the count 2.
    m_stamp->SelectStamp(u"Alpha");
    EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"Alpha");
    EXPECT_EQ(std::count(m_ope.calls.begin(), m_ope.calls.end(), "StampSelected Alpha"), 1);
    EXPECT_EQ(std::count(m_ope.calls.begin(), m_ope.calls.end(), "StampSelected *"), 0);
}

TEST_F(Commands, BookCommandsReachTheStampBook)
{
    m_stamp->NewStamp(u"Alpha");
    EXPECT_TRUE(m_stamp->StampBook().StampNames().IsKeyUsed(u"Alpha"));
    m_stamp->CopyStamp(u"Beta");
    EXPECT_TRUE(m_stamp->StampBook().StampNames().IsKeyUsed(u"Beta"));
    // RenameStamp takes just the new name and works on the selected stamp, so Beta has to be
    // selected first.
    m_stamp->SelectStamp(u"Beta");
    m_stamp->RenameStamp(u"Gamma");
    EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"Gamma");
    m_stamp->RemoveStamp(u"Gamma");
    EXPECT_FALSE(m_stamp->StampBook().StampNames().IsKeyUsed(u"Gamma"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Commands, StampInformationSaysWhyItShowsNothing)
{
    // No document yet: this call gives the first box. The next one has a document but finds no
    // stamp in it, and gives the second.
    m_stamp->ShowStampInfo();
    OpenDocument();
    m_stamp->ShowStampInfo();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], std::make_pair(std::u16string(u"ドキュメントが見つかりません。"), MsgBoxIcon::Critical));
    EXPECT_EQ(boxes[1], std::make_pair(std::u16string(u"承認印として認識できませんでした。"), MsgBoxIcon::Exclamation));
}

TEST_F(Commands, ProtectReportsWhatItDid)
{
    OpenDocument();
    // The document is protected already, so the first Protect changes nothing and says so with a
    // mild icon.
    m_ope.isProtected = true;
    m_stamp->Protect();
    m_stamp->StampBook().StampProtectRowLock(true);
    m_stamp->Protect();   // the word processor locks no row
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], std::make_pair(std::u16string(u"既に保護されています。"), MsgBoxIcon::Exclamation));
    // With row lock on, the same protected document is an error instead: the second box carries
    // the Critical icon.
    EXPECT_EQ(boxes[1].first, u"保護されているドキュメントに\r\n行ロック、および行ロックのスタンプはできません。");
    EXPECT_EQ(boxes[1].second, MsgBoxIcon::Critical);
}

TEST_F(Commands, UnprotectOfARowNeverLockedEndsSilently)
{
    OpenDocument();
    m_stamp->StampBook().StampProtectRowLock(true);
    // Unprotect now concerns row 4, which was not locked before; that counts as nothing to do, not
    // as an error.
    m_ope.activeRow = 4;
    m_stamp->Unprotect();
    m_stamp->StampBook().StampProtectRowLock(false);
    m_stamp->Unprotect();   // not protected: nothing to do either
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Commands, EraseTakesTheStampKeyOfTheName)
{
    EXPECT_TRUE(m_stamp->EraseStampShape(u"Alpha"));
    // The key is put together as Perlinde, domain, user name and stamp name with dots between, so
    // the same stamp name used by two users gives two keys.
    EXPECT_EQ(m_ope.calls.back(),
              "DoEraseStampShape Perlinde.SALES." + zm::text::ToUtf8(m_stamp->UserName()) + ".Alpha");
}

TEST_F(Commands, OutOfPositionSettingIsKept)
{
    m_stamp->SetStampOutOfPos01(true);
    // Read back through the user book as well, to show that the setting is stored there and not
    // just held in the stamp object.
    EXPECT_TRUE(m_stamp->UserBook().StampOutOfPos01());
    EXPECT_TRUE(m_stamp->StampOutOfPos01());
}

TEST_F(Commands, DateItemsComeFromTheDateListUnlessEveryTextIsOne)
{
    EXPECT_TRUE(m_stamp->IsStampDateItem(u"yyyy/mm/dd"));
    EXPECT_FALSE(m_stamp->IsStampDateItem(u"承認"));
    // The same text that was refused a line above is accepted now, so the switch is looked up at
    // each question and not remembered from the first.
    m_environment->Set(u"Zelmarc_Perlinde", u"COMPAT_STAMPDATE");
    EXPECT_TRUE(m_stamp->IsStampDateItem(u"承認"));
}

// Adds a scripted launcher, which records the command instead of starting a viewer, and the place
// in the add-in's folder where the help file is looked for.
class Help : public Commands {
protected:
    std::shared_ptr<zm::system::ScriptedProcessLauncher> m_launcher =
        std::make_shared<zm::system::ScriptedProcessLauncher>();
    zm::system::ScopedPort<zm::system::ProcessLauncher> m_launcherPort{m_launcher};
    std::filesystem::path m_helpFile =
        std::filesystem::path(zm::fso::NativePath(pub_GetAddinFolder())) / "Perlinde.chm";
};

TEST_F(Help, OpensTheHelpFileWithTheViewerAsOneArgument)
{
    Write(m_helpFile, "help");
    m_stamp->ShowHelp();
    // Removed before the checks, as a failed ASSERT leaves the test at once, and the next test
    // needs the file to be missing.
    std::filesystem::remove(m_helpFile);
    ASSERT_EQ(m_launcher->calls.size(), 1u);
    // The path is an argument of its own, so blanks in it cannot split it.
    EXPECT_EQ(m_launcher->calls[0],
              (std::vector<std::u16string>{u"xdg-open", zm::text::FromUtf8(m_helpFile.string())}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Help, AMissingViewerOrHelpFileIsSaidSo)
{
    m_stamp->ShowHelp();
    // The file is looked for first: when it is missing, no viewer is started.
    EXPECT_TRUE(m_launcher->calls.empty());
    Write(m_helpFile, "help");
    // Queued as the answer to the next launch. The file exists by now, so ShowHelp gets as far as
    // the launcher and fails there.
    m_launcher->answers.push_back(ComResult::Fail(E_FAIL, u"xdg-open was not found"));
    m_stamp->ShowHelp();
    std::filesystem::remove(m_helpFile);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].first.find(u"Perlinde.chm"), std::u16string::npos);
    // The launcher's own text is passed on to the user, so a missing viewer can be told from a
    // missing help file.
    EXPECT_NE(boxes[1].first.find(u"xdg-open was not found"), std::u16string::npos);
}

TEST_F(Commands, FullNameFallsBackOnceWhileTheDomainIsAskedAgain)
{
    // Both names are emptied before the new stamp object is made, so it starts out without them.
    m_control->fullName.clear();
    m_control->domainName.clear();
    ComPtr<CZmStamp> z = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, Factories()));
    // Creation asks the domain: empty, so it stays unknown.
    EXPECT_EQ(z->UserFullName(), u"?");
    m_control->fullName = u"鈴木 一郎";
    // The fallback "?" is kept once it has been given: the full name set in between is not seen by
    // this object.
    EXPECT_EQ(z->UserFullName(), u"?");
    EXPECT_EQ(z->DomainName(), u"");
    m_control->domainName = u"SALES";
    // An empty domain is not kept as an answer, so the name is picked up as soon as there is one.
    EXPECT_EQ(z->DomainName(), u"SALES");
}

TEST_F(Commands, AStoredMacAddressIsAnsweredWithoutSaving)
{
    m_stamp->UserBook().NetworkAdapterMAC(u"00-11-22-33-44-55");
    // The flag is cleared after the address is stored, so if it is set later, MacAddress did it.
    m_stamp->UserBook().Modify(false);
    EXPECT_EQ(m_stamp->MacAddress(), u"00-11-22-33-44-55");
    EXPECT_FALSE(m_stamp->UserBook().Modify());
    // No user book file was written either: answering a known address leaves the disk alone.
    EXPECT_FALSE(std::filesystem::exists(m_data / "#ZmStamp.USR"));
}

} // namespace
