// The about box: what it shows, how it closes, and the System Information lookup.
#include "dialogs/frmAbout.h"

#include "tests/dialogs/form_picture_check.h"
#include "tests/stampbook/user_data_folder.h"

#include "platform/fso/native_path.h"
#include "platform/registry/registry_key.h"
#include "platform/system/process_launcher.h"
#include "platform/ui/forms/scripted_user.h"
#include "stampbook/modZmStamp.h"

namespace {

using zm::forms::ScriptedUser;

// Drives the about box with a scripted user and a scripted launcher, so that clicks and program
// starts are recorded instead of happening. The System Information tests first lay out files,
// registry values and environment variables, then show the form, click cmdSysInfo and check the
// launcher's calls and the message boxes. This text is the message expected when no program could
// be started.
constexpr char16_t kUnavailable[] = u"現時点ではｼｽﾃﾑ情報を使用できません";

class AboutBox : public UserDataFolder {
protected:
    std::shared_ptr<ScriptedUser> user = std::make_shared<ScriptedUser>();
    zm::system::ScopedPort<zm::forms::FormDisplay> display{user};
    std::shared_ptr<zm::system::ScriptedProcessLauncher> launcher = std::make_shared<zm::system::ScriptedProcessLauncher>();
    zm::system::ScopedPort<zm::system::ProcessLauncher> launcherPort{launcher};
    // Declared last, so it is destroyed first, while the display and launcher ports still exist.
    frmAbout about;

    // A file of the machine, named in the system's form.
    std::u16string MakeFile(const std::string& relative)
    {
        std::filesystem::path p = m_root / relative;
        std::filesystem::create_directories(p.parent_path());
        // The content is never run, as the launcher is scripted.
        Write(p, "MZ");
        return zm::fso::SystemPath(p.string());
    }
    std::u16string Folder(const std::string& relative)
    {
        // No error if the folder is already there, so a test may call this again just to get the
        // same name.
        std::filesystem::create_directories(m_root / relative);
        return zm::fso::SystemPath((m_root / relative).string());
    }
    // A failed ASSERT returns from this helper only; the test itself goes on.
    static void SetMachineValue(const std::u16string& key, const std::u16string& name, const std::u16string& value)
    {
        RegistryKey k;
        ASSERT_TRUE(RegistryKey::Create(HKEY_LOCAL_MACHINE, key, KEY_ALL_ACCESS, k).Succeeded());
        ASSERT_TRUE(k.SetString(name, value).Succeeded());
    }
    std::vector<std::vector<std::u16string>> Started() const { return launcher->calls; }
    // The launcher is given native paths, so expected values go through the same conversion.
    std::u16string Native(const std::u16string& systemPath) { return zm::text::FromUtf8(zm::fso::NativePath(systemPath)); }
};

TEST_F(AboutBox, ShowsTheTitleAndTheVersionWithoutLeadingZeros)
{
    about.Show();
    EXPECT_EQ(about.Caption(), std::u16string(kZmStampTitle) + u"のﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(about.lblTitle.Caption(), kZmStampTitle);
    // Only the prefix is fixed here; the form of the number is checked through VersionText below.
    EXPECT_TRUE(about.lblVersion.Caption().starts_with(u"ﾊﾞｰｼﾞｮﾝ "));
    EXPECT_EQ(frmAbout::VersionText(3, 4, 9), u"ﾊﾞｰｼﾞｮﾝ 3.4.9");
    EXPECT_FALSE(about.picIcon.Picture().empty());
}

struct CloseCase {
    const char* name;
    // A plain function pointer, so the cases can only be lambdas without captures.
    void (*close)(frmAbout&);
};

class AboutCloses : public AboutBox, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloses, AndKeepsNothing)
{
    about.Show();
    GetParam().close(about);
    // Closing has to unload the form, not merely hide it.
    EXPECT_FALSE(about.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutCloses, ::testing::Values(
    CloseCase{"OK", [](frmAbout& f) { ScriptedUser::Click(f, u"cmdOK"); }},
    CloseCase{"Escape", [](frmAbout& f) { f.UserPressEscape(); }},
    CloseCase{"EnterOnTheFirstButton", [](frmAbout& f) { f.UserPressEnter(); }},
    CloseCase{"CloseBox", [](frmAbout& f) { ScriptedUser::Close(f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutBox, TheRegisteredPathStartsAsTheOnlyArgument)
{
    // The spaces and the semicolon would split this path if it went through a shell; the expected
    // call has it whole, as its single element.
    std::u16string program = MakeFile("tools/msinfo; rm -rf ~/MSINFO32.EXE");
    SetMachineValue(u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", u"PATH", program);
    about.Show();
    ScriptedUser::Click(about, u"cmdSysInfo");
    EXPECT_EQ(Started(), (std::vector<std::vector<std::u16string>>{{Native(program)}}));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(AboutBox, WithoutTheRegistryValueTheSystemRootProgramStarts)
{
    MakeFile("windows/System32/MSINFO32.EXE");
    m_environment->Set(u"SystemRoot", Folder("windows"));
    about.Show();
    ScriptedUser::Click(about, u"cmdSysInfo");
    ASSERT_EQ(Started().size(), 1u);
    EXPECT_EQ(Started()[0][0], Native(Folder("windows") + u"\\System32\\MSINFO32.EXE"));
}

TEST_F(AboutBox, TheCommonFilesProgramComesNext)
{
    MakeFile("common/Microsoft Shared/MSInfo/MSINFO32.EXE");
    // This folder exists but has no System32 program in it, so the search moves on to the common
    // files folder.
    m_environment->Set(u"SystemRoot", Folder("empty"));
    m_environment->Set(u"CommonProgramFiles", Folder("common"));
    about.Show();
    ScriptedUser::Click(about, u"cmdSysInfo");
    ASSERT_EQ(Started().size(), 1u);
    EXPECT_EQ(Started()[0][0], Native(Folder("common") + u"\\Microsoft Shared\\MSInfo\\MSINFO32.EXE"));
}

TEST_F(AboutBox, ALocationWithoutTheProgramShowsTheMessageWithoutTryingFurther)
{
    // Unlike SystemRoot in the test above, a location named in the registry is final: the
    // SystemRoot program exists here, yet it is not started.
    SetMachineValue(u"SOFTWARE\\Microsoft\\Shared Tools Location", u"MSINFO", Folder("nothing-here"));
    MakeFile("windows/System32/MSINFO32.EXE");
    m_environment->Set(u"SystemRoot", Folder("windows"));
    about.Show();
    ScriptedUser::Click(about, u"cmdSysInfo");
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{kUnavailable}));
}

TEST_F(AboutBox, NothingFoundShowsTheMessageTitledWithTheAddInAndStartsNothing)
{
    about.Show();
    ScriptedUser::Click(about, u"cmdSysInfo");
    EXPECT_TRUE(Started().empty());
    ASSERT_EQ(m_boxes->Shown().size(), 1u);
    EXPECT_EQ(m_boxes->Shown()[0].text, kUnavailable);
    EXPECT_EQ(m_boxes->Shown()[0].title, kZmStampTitle);
    EXPECT_EQ(m_boxes->Shown()[0].icon, zm::ui::MsgBoxIcon::None);
    // A failed lookup leaves the about box open.
    EXPECT_TRUE(about.IsVisible());
}

TEST_F(AboutBox, AProgramThatCannotStartShowsTheMessage)
{
    SetMachineValue(u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", u"PATH", u"C:\\missing\\MSINFO32.EXE");
    // Queued as the launcher's answer to the next start. The single call and single message
    // expected below mean that the failure is reported and not retried.
    launcher->answers.push_back(ComResult::Fail(E_FAIL, u"Cannot start"));
    about.Show();
    ScriptedUser::Click(about, u"cmdSysInfo");
    EXPECT_EQ(Started().size(), 1u);
    EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{kUnavailable}));
}

TEST_F(AboutBox, PictureHasNoLayoutFaults) { ExpectFormPicture(about, "frmAbout"); }

} // namespace
