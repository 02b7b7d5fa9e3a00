/*
 * Checks the shared helper functions in surroundings the tests control: registry and configuration
 * folder are moved under a temporary folder by process variables, while the program's environment,
 * account and network adapters are fakes put in place through ScopedPort. The data folder tests
 * write registry values and flags, then ask for the folder and compare its path, its rights and
 * what was made on disk. The other tests feed prepared values to the file check, the names, the
 * buffer trimming, the domain comparison and the choice of a MAC address.
 */
#include "stampbook/CZm_FileSystem.h"
#include "stampbook/modZmStamp.h"

#include "platform/com/com_error.h"
#include "platform/fso/native_path.h"
#include "platform/registry/registry_key.h"
#include "platform/system/account.h"
#include "platform/system/environment.h"
#include "platform/system/network_adapters.h"
#include "platform/system/scoped_port.h"
#include "platform/text/utf.h"

#include "tests/stampbook/case_name.h"
#include "tests/stampbook/test_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zm::system::Environment;
using zm::system::FakeEnvironment;
using zm::system::ScopedPort;

constexpr char16_t kShellFolders[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char16_t kUserShellFolders[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Keeps the "/" of the native path. The helpers add their levels with "\", which is why expected
// paths in this file mix the two.
std::u16string U16(const fs::path& path) { return zm::text::FromUtf8(path.string()); }

std::u16string TestProgramFolder()
{
    // On Linux this link leads to the running executable, so the result is the folder of the test
    // program: the answer expected when no application data folder can be used.
    return zm::fso::SystemPath(fs::read_symlink("/proc/self/exe").parent_path().string());
}

// A registry of its own under a temporary folder, and an environment of its own.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = TestFolder("stampbook-data");
        // Leftovers of a run that was cut short could make folders exist that a test expects to be
        // missing.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "registry");
        fs::create_directories(m_root / "xdg");
        // The registry's own default for AppData is the configuration folder.
        SetVariable("PERLINDE_REGISTRY_ROOT", m_root / "registry");
        SetVariable("XDG_CONFIG_HOME", m_root / "xdg");
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_previous) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        fs::remove_all(m_root);
    }

    void SetVariable(const std::string& name, const fs::path& value)
    {
        const char* previous = std::getenv(name.c_str());
        // The old value is copied into a string before setenv runs, since that call may make the
        // pointer from getenv invalid. No value at all (nullopt) is kept apart from an empty one.
        m_previous.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    // Writes the AppData value under one of the two shell folder keys. A failure throws, so a test
    // can't go on against the default while believing that its value was set.
    static void SetAppData(const char16_t* folderKey, const RegValue& value)
    {
        RegistryKey key;
        RegistryKey::Create(HKEY_CURRENT_USER, folderKey, KEY_ALL_ACCESS, key).ThrowIfFailed();
        key.SetValue(u"AppData", value).ThrowIfFailed();
    }

    fs::path m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_previous;
    // Holds only what the program asks for through the Environment port, such as USERPROFILE.
    // PERLINDE_REGISTRY_ROOT and XDG_CONFIG_HOME are real process variables and go through
    // SetVariable instead.
    std::shared_ptr<FakeEnvironment> m_environment = std::make_shared<FakeEnvironment>();
    // Must stay below m_environment: members are initialised in the order of declaration, and this
    // one is built from that pointer.
    ScopedPort<Environment> m_scopedEnvironment{m_environment};
};

// A registry value left at nullopt is not written at all, so the registry's default applies; an
// empty string is written and is a case of its own.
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
    // Makes "%USERPROFILE%\conf" come out as the root followed by "/home\conf", the mixed form
    // that the cases expect.
    m_environment->Set(u"USERPROFILE", root + u"/home");
    m_environment->Set(u"Zelmarc_Perlinde", c.flags);
    if (c.shellFolders)
        SetAppData(kShellFolders, RegValue::String(root + *c.shellFolders));
    if (c.userShellFolders)
        SetAppData(kUserShellFolders, RegValue::ExpandString(*c.userShellFolders));

    const std::u16string folder = pub_GetUserDataFolder();
    // No expected folder means that the helper has to give up the shell folders and answer with
    // the program's own folder.
    if (!c.appData) {
        EXPECT_EQ(folder, TestProgramFolder());
        return;
    }
    EXPECT_EQ(pub_GetAppDataFolder(), root + *c.appData);
    EXPECT_EQ(folder, root + *c.appData + u"\\Zelmarc\\Perlinde");
    EXPECT_TRUE(fs::is_directory(zm::fso::NativePath(folder)));
    EXPECT_EQ(pub_GetUserDataFolder(), folder);   // found again, not made again
}

// The flags are a list of words: COMPAT_APPDATA is found behind another word and turns the choice
// from the user shell folders to the shell folders, so the second case gives "/legacy" where the
// first gives "/home\conf". Unset values lead to "/xdg". "%userprofile%" is not replaced, so that
// text names no folder and the program's folder is the answer, as it is for an empty value and for
// "gone".
INSTANTIATE_TEST_SUITE_P(Registry, DataFolderChoice, ::testing::Values(
    FolderCase{"user shell folders", u"/legacy", u"%USERPROFILE%\\conf", u"", u"/home\\conf"},
    FolderCase{"compat flag takes shell folders", u"/legacy", u"%USERPROFILE%\\conf",
               u"INVISIBLE_SKIP_BUILD COMPAT_APPDATA", u"/legacy"},
    FolderCase{"flag words are case sensitive", u"/legacy", u"%USERPROFILE%\\conf", u"compat_appdata",
               u"/home\\conf"},
    FolderCase{"compat flag with the default shell folders", std::nullopt, u"%USERPROFILE%\\conf",
               u"COMPAT_APPDATA", u"/xdg"},
    FolderCase{"default user shell folders", std::nullopt, std::nullopt, u"", u"/xdg"},
    FolderCase{"empty value", std::nullopt, u"", u"", std::nullopt},
    FolderCase{"reference in other letter case stays", std::nullopt, u"%userprofile%\\conf", u"", std::nullopt},
    FolderCase{"missing folder", std::nullopt, u"%USERPROFILE%\\gone", u"", std::nullopt}),
    CaseName());

TEST_F(DataFolder, OnlyTheUserProfileReferenceIsExpanded)
{
    m_environment->Set(u"USERPROFILE", u"/home/鈴木");
    // The reference is replaced at both places where it stands, not just at the start, and
    // %APPDATA% is left as literal text.
    SetAppData(kUserShellFolders, RegValue::ExpandString(u"%USERPROFILE%\\a;%APPDATA%\\b;%USERPROFILE%"));
    EXPECT_EQ(pub_GetUserShellAppDataFolder(), u"/home/鈴木\\a;%APPDATA%\\b;/home/鈴木");
}

TEST_F(DataFolder, AMissingApplicationDataFolderCreatesNothing)
{
    // A folder named in the registry has to exist already. The default configuration folder in the
    // next test is treated differently and made when it is missing.
    SetAppData(kUserShellFolders, RegValue::String(U16(m_root / "gone")));
    EXPECT_EQ(pub_GetUserDataFolder(), TestProgramFolder());
    EXPECT_FALSE(fs::exists(m_root / "gone"));
}

TEST_F(DataFolder, AMissingConfigurationFolderIsMadeForTheUserOnly)
{
    const fs::path config = m_root / "fresh" / "config";
    // Neither "fresh" nor "config" exists, so the helper has to make several levels, not just the
    // last two.
    SetVariable("XDG_CONFIG_HOME", config);
    EXPECT_EQ(pub_GetUserDataFolder(), U16(config) + u"\\Zelmarc\\Perlinde");
    EXPECT_TRUE(fs::is_directory(config / "Zelmarc" / "Perlinde"));
    // The mask leaves the nine read, write and execute bits; owner_all is 0700, so group and
    // others get nothing.
    EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Several instances starting at once: whichever makes a level first, the
// others find it there and go on.
TEST_F(DataFolder, InstancesStartingTogetherAllGetTheFolder)
{
    constexpr int kRounds = 20, kInstances = 8;
    for (int round = 0; round < kRounds; ++round) {
        const fs::path config = m_root / ("round" + std::to_string(round));
        // A new folder for each round, because instances can only collide while the levels are
        // still missing. The variable is set before the threads start, as setenv must not run
        // while another thread reads the environment.
        SetVariable("XDG_CONFIG_HOME", config);
        std::atomic<int> waiting{kInstances};
        std::vector<std::u16string> folders(kInstances);
        std::vector<std::string> failures(kInstances);
        std::vector<std::thread> instances;
        for (int i = 0; i < kInstances; ++i)
            instances.emplace_back([&, i] {
                --waiting;
                // A common starting line: each thread counts itself off and spins until the last
                // has arrived, so the eight calls begin as close together as possible.
                while (waiting.load() > 0) {
                }
                // An exception leaving a thread's function would end the whole program, so the
                // error is kept as text and checked after the joins. Each thread writes only to
                // its own element, so the vectors need no lock.
                try {
                    folders[i] = pub_GetUserDataFolder();
                } catch (const ComError& e) {
                    failures[i] = zm::text::ToUtf8(e.Description());
                }
            });
        for (std::thread& instance : instances)
            instance.join();
        for (int i = 0; i < kInstances; ++i) {
            EXPECT_EQ(failures[i], "") << "round " << round;
            EXPECT_EQ(folders[i], U16(config) + u"\\Zelmarc\\Perlinde") << "round " << round;
        }
    }
}

TEST_F(DataFolder, IsThereFileIsTrueForARegularFileOnly)
{
    fs::create_directories(m_root / "folder");
    { std::ofstream(m_root / "印影.bmp") << "BM"; }
    // A link to a regular file counts as the file: the check follows it.
    fs::create_symlink(m_root / "印影.bmp", m_root / "link.bmp");
    CZm_FileSystem fileSystem;
    EXPECT_TRUE(fileSystem.IsThereFile(U16(m_root / "印影.bmp")));
    // The same file with a backslash before its name: both separators have to be understood.
    EXPECT_TRUE(fileSystem.IsThereFile(U16(m_root) + u"\\印影.bmp"));
    EXPECT_TRUE(fileSystem.IsThereFile(U16(m_root / "link.bmp")));
    EXPECT_FALSE(fileSystem.IsThereFile(U16(m_root / "folder")));
    EXPECT_FALSE(fileSystem.IsThereFile(U16(m_root / "missing.bmp")));
    EXPECT_FALSE(fileSystem.IsThereFile(U16(m_root / "missing" / "a.bmp")));
    EXPECT_FALSE(fileSystem.IsThereFile(u""));
    // The explicit length keeps the NUL inside the text; built from the literal alone, the string
    // would be just "a".
    EXPECT_FALSE(fileSystem.IsThereFile(std::u16string(u"a\0b", 3)));
}

TEST(Names, AreTheAccountsOrAQuestionMark)
{
    auto account = std::make_shared<zm::system::FakeAccount>();
    ScopedPort<zm::system::Account> scoped(account);
    account->userName = u"鈴木";
    account->computerName = u"PC01";
    EXPECT_EQ(pub_GetUserName(), u"鈴木");
    EXPECT_EQ(pub_GetComputerName(), u"PC01");
    // An account without a value leads to "?" from the helpers, not to an error.
    account->userName.reset();
    account->computerName.reset();
    EXPECT_EQ(pub_GetUserName(), u"?");
    EXPECT_EQ(pub_GetComputerName(), u"?");
}

TEST(TrimApiString, CutsToTheReportedLengthWithOrWithoutTheNul)
{
    std::u16string buffer = std::u16string(u"鈴木") + u'\0' + std::u16string(254, u'\0');
    // The length 3 counts the NUL behind the two characters, so the cut has to fall one earlier.
    // The caller's buffer is shortened along with the result.
    EXPECT_EQ(pub_TrimApiString(buffer, 3), u"鈴木");
    EXPECT_EQ(buffer, u"鈴木");
    buffer = u"PC01" + std::u16string(28, u'\0');
    // Here the length, 4, leaves the NUL out, and no character may be lost.
    EXPECT_EQ(pub_TrimApiString(buffer, 4), u"PC01");
    buffer = u"x";
    EXPECT_EQ(pub_TrimApiString(buffer, 0), u"");
}

TEST(IsNonEmptyAndDifferent, NeedsARealDomain)
{
    EXPECT_FALSE(pub_IsNonEmptyAndDifferent(u"", u"PC01"));
    EXPECT_FALSE(pub_IsNonEmptyAndDifferent(u"PC01", u"PC01"));
    // The comparison minds letter case, so a name differing in case alone counts as different.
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
    // Without a match by name the index decides: br0 has the lowest, 1, but no maker, so eth2 with
    // 2 wins. A match by name needs no such test, which is why "vm" is given when asked for.
    EXPECT_EQ(pub_GetMacAddress(u""), u"00-00-00-00-00-02");
    EXPECT_EQ(pub_GetMacAddress(u"eth7"), u"00-00-00-00-00-07");
    EXPECT_EQ(pub_GetMacAddress(u"vm"), u"00-00-00-00-00-03");
    EXPECT_EQ(pub_GetMacAddress(u"ETH7"), u"00-00-00-00-00-02");   // names match exactly
}

TEST_F(Adapters, NoListGivesNoAddressAndTheListRaises)
{
    m_adapters->adapters.reset();
    // With no list to be had, the address helper answers with an empty text, while the list helper
    // raises.
    EXPECT_EQ(pub_GetMacAddress(u""), u"");
    EXPECT_THROW(pub_GetNetworkAdapters(), ComError);
    m_adapters->adapters = std::vector<NetworkAdapter>{{1000, u"eth9", u"00-00-00-00-00-09", u"Intel"}};
    EXPECT_EQ(pub_GetMacAddress(u""), u"");   // only indexes below 1000 count
}

TEST_F(Adapters, TheListHoldsEachNameAndAddressOnceComparedWhole)
{
    // Name and address together make the key. The third entry's joined text is the tail of the
    // first's and the fourth's is its beginning, so a search for the key inside joined text would
    // wrongly drop both. Only the second is a duplicate, and the first keeps its index.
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
