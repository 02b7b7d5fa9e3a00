#include "stampbook/modZmStamp.h"

#include "platform/com/com_error.h"
#include "platform/fso/native_path.h"
#include "platform/registry/registry_key.h"
#include "platform/system/account.h"
#include "platform/system/environment.h"
#include "platform/system/network_adapters.h"
#include "platform/system/scoped_port.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zm::system::Environment;
using zm::system::FakeEnvironment;
using zm::system::ScopedPort;

constexpr char16_t kShellFolders[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char16_t kUserShellFolders[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

std::u16string U16(const fs::path& path) { return zm::text::FromUtf8(path.string()); }

std::u16string TestProgramFolder()
{
    return zm::fso::SystemPath(fs::read_symlink("/proc/self/exe").parent_path().string());
}

// A registry of its own under a temporary folder, and an environment of its own.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("stampbook-data-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "registry");
        const char* previous = std::getenv("PERLINDE_REGISTRY_ROOT");
        m_previousRoot = previous ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("PERLINDE_REGISTRY_ROOT", (m_root / "registry").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_previousRoot)
            ::setenv("PERLINDE_REGISTRY_ROOT", m_previousRoot->c_str(), 1);
        else
            ::unsetenv("PERLINDE_REGISTRY_ROOT");
        fs::remove_all(m_root);
    }

    static void SetAppData(const char16_t* folderKey, const RegValue& value)
    {
        RegistryKey key;
        RegistryKey::Create(HKEY_CURRENT_USER, folderKey, KEY_ALL_ACCESS, key).ThrowIfFailed();
        key.SetValue(u"AppData", value).ThrowIfFailed();
    }

    fs::path m_root;
    std::optional<std::string> m_previousRoot;
    std::shared_ptr<FakeEnvironment> m_environment = std::make_shared<FakeEnvironment>();
    ScopedPort<Environment> m_scopedEnvironment{m_environment};
};

struct FolderCase {
    const char* what;
    std::optional<std::u16string> shellFolders;       // relative to the test's root
    std::optional<std::u16string> userShellFolders;   // may hold %USERPROFILE%
    std::u16string flags;                             // Zelmarc_Perlinde
    std::optional<std::u16string> appData;            // expected, relative to the root; none: the add-in folder
};

class DataFolderChoice : public DataFolder, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(DataFolderChoice, FollowsTheShellFolderKeys)
{
    const FolderCase& c = GetParam();
    const std::u16string root = U16(m_root);
    fs::create_directories(m_root / "home" / "conf");
    fs::create_directories(m_root / "legacy");
    m_environment->Set(u"USERPROFILE", root + u"/home");
    m_environment->Set(u"Zelmarc_Perlinde", c.flags);
    if (c.shellFolders)
        SetAppData(kShellFolders, RegValue::String(root + *c.shellFolders));
    if (c.userShellFolders)
        SetAppData(kUserShellFolders, RegValue::ExpandString(*c.userShellFolders));

    const std::u16string folder = pub_GetUserDataFolder();
    if (!c.appData) {
        EXPECT_EQ(folder, TestProgramFolder());
        return;
    }
    EXPECT_EQ(pub_GetAppDataFolder(), root + *c.appData);
    EXPECT_EQ(folder, root + *c.appData + u"\\Zelmarc\\Perlinde");
    EXPECT_TRUE(fs::is_directory(zm::fso::NativePath(folder)));
    EXPECT_EQ(pub_GetUserDataFolder(), folder);   // found again, not made again
}

INSTANTIATE_TEST_SUITE_P(Registry, DataFolderChoice, ::testing::Values(
    FolderCase{"user shell folders", u"/legacy", u"%USERPROFILE%\\conf", u"", u"/home\\conf"},
    FolderCase{"compat flag takes shell folders", u"/legacy", u"%USERPROFILE%\\conf",
               u"INVISIBLE_SKIP_BUILD COMPAT_APPDATA", u"/legacy"},
    FolderCase{"flag words are case sensitive", u"/legacy", u"%USERPROFILE%\\conf", u"compat_appdata",
               u"/home\\conf"},
    FolderCase{"compat flag without shell folders", std::nullopt, u"%USERPROFILE%\\conf", u"COMPAT_APPDATA",
               std::nullopt},
    FolderCase{"no value at all", std::nullopt, std::nullopt, u"", std::nullopt},
    FolderCase{"reference in other letter case stays", std::nullopt, u"%userprofile%\\conf", u"", std::nullopt},
    FolderCase{"missing folder", std::nullopt, u"%USERPROFILE%\\gone", u"", std::nullopt}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name) if (c == ' ') c = '_';
        return name;
    });

TEST_F(DataFolder, OnlyTheUserProfileReferenceIsExpanded)
{
    m_environment->Set(u"USERPROFILE", u"/home/鈴木");
    SetAppData(kUserShellFolders, RegValue::ExpandString(u"%USERPROFILE%\\a;%APPDATA%\\b;%USERPROFILE%"));
    EXPECT_EQ(pub_GetUserShellAppDataFolder(), u"/home/鈴木\\a;%APPDATA%\\b;/home/鈴木");
}

TEST_F(DataFolder, AMissingApplicationDataFolderCreatesNothing)
{
    SetAppData(kUserShellFolders, RegValue::String(U16(m_root / "gone")));
    EXPECT_EQ(pub_GetUserDataFolder(), TestProgramFolder());
    EXPECT_FALSE(fs::exists(m_root / "gone"));
}

TEST(Names, AreTheAccountsOrAQuestionMark)
{
    auto account = std::make_shared<zm::system::FakeAccount>();
    ScopedPort<zm::system::Account> scoped(account);
    account->userName = u"鈴木";
    account->computerName = u"PC01";
    EXPECT_EQ(pub_GetUserName(), u"鈴木");
    EXPECT_EQ(pub_GetComputerName(), u"PC01");
    account->userName.reset();
    account->computerName.reset();
    EXPECT_EQ(pub_GetUserName(), u"?");
    EXPECT_EQ(pub_GetComputerName(), u"?");
}

TEST(TrimApiString, CutsToTheReportedLengthWithOrWithoutTheNul)
{
    std::u16string buffer = std::u16string(u"鈴木") + u'\0' + std::u16string(254, u'\0');
    EXPECT_EQ(pub_TrimApiString(buffer, 3), u"鈴木");
    EXPECT_EQ(buffer, u"鈴木");
    buffer = u"PC01" + std::u16string(28, u'\0');
    EXPECT_EQ(pub_TrimApiString(buffer, 4), u"PC01");
    buffer = u"x";
    EXPECT_EQ(pub_TrimApiString(buffer, 0), u"");
}

TEST(IsNonEmptyAndDifferent, NeedsARealDomain)
{
    EXPECT_FALSE(pub_IsNonEmptyAndDifferent(u"", u"PC01"));
    EXPECT_FALSE(pub_IsNonEmptyAndDifferent(u"PC01", u"PC01"));
    EXPECT_TRUE(pub_IsNonEmptyAndDifferent(u"pc01", u"PC01"));
    EXPECT_TRUE(pub_IsNonEmptyAndDifferent(u"SALES", u"PC01"));
}

TEST(WindowsVersion, IsACurrentSystem)
{
    EXPECT_GE(pub_GetWindowsVersion(), 6);
    EXPECT_EQ(pub_GetWindowsVersion(), pub_GetWindowsVersion());
}

using zm::system::NetworkAdapter;

class Adapters : public ::testing::Test {
protected:
    std::shared_ptr<zm::system::FakeNetworkAdapters> m_adapters = std::make_shared<zm::system::FakeNetworkAdapters>();
    ScopedPort<zm::system::NetworkAdapters> m_scoped{m_adapters};
};

TEST_F(Adapters, TheNamedAdapterWinsElseTheLowestIndexOfARealMaker)
{
    m_adapters->adapters = std::vector<NetworkAdapter>{
        {3, u"vm", u"00-00-00-00-00-03", u"Microsoft"},
        {7, u"eth7", u"00-00-00-00-00-07", u"Intel"},
        {1, u"br0", u"00-00-00-00-00-01", std::nullopt},
        {2, u"eth2", u"00-00-00-00-00-02", u"Realtek"},
    };
    EXPECT_EQ(pub_GetMacAddress(u""), u"00-00-00-00-00-02");
    EXPECT_EQ(pub_GetMacAddress(u"eth7"), u"00-00-00-00-00-07");
    EXPECT_EQ(pub_GetMacAddress(u"vm"), u"00-00-00-00-00-03");
    EXPECT_EQ(pub_GetMacAddress(u"ETH7"), u"00-00-00-00-00-02");   // names match exactly
}

TEST_F(Adapters, NoListGivesNoAddressAndTheListRaises)
{
    m_adapters->adapters.reset();
    EXPECT_EQ(pub_GetMacAddress(u""), u"");
    EXPECT_THROW(pub_GetNetworkAdapters(), ComError);
    m_adapters->adapters = std::vector<NetworkAdapter>{{1000, u"eth9", u"00-00-00-00-00-09", u"Intel"}};
    EXPECT_EQ(pub_GetMacAddress(u""), u"");   // only indexes below 1000 count
}

TEST_F(Adapters, TheListHoldsEachNameAndAddressOnceComparedWhole)
{
    m_adapters->adapters = std::vector<NetworkAdapter>{
        {1, u"eth0", u"00-11-22-33-44-55", u"Intel"},
        {2, u"eth0", u"00-11-22-33-44-55", u"Intel"},
        {3, u"th0", u"00-11-22-33-44-55", std::nullopt},   // a part of the first key
        {4, u"eth0", u"00-11-22-33-44-5", std::nullopt},
    };
    const std::vector<NetworkAdapterInfo> expected{
        {1, u"eth0", u"00-11-22-33-44-55"},
        {3, u"th0", u"00-11-22-33-44-55"},
        {4, u"eth0", u"00-11-22-33-44-5"},
    };
    EXPECT_EQ(pub_GetNetworkAdapters(), expected);
}

} // namespace
