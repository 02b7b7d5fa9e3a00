// perlinde run as a user starts it: a test add-in registered for Word is loaded, builds
// its toolbar, receives the click, and finds its toolbar again on the next run.
#include "platform/com/server_exports.h"
#include "platform/registry/registry_key.h"
#include "tests/host/test_addin_ids.h"
#include "tests/platform/registry/registry_root.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

using RunResult = zmtest::ProgramResult;

// Puts the program's path first, so the tests list just what a user types after the program's
// name.
RunResult Perlinde(std::vector<std::string> args)
{
    args.insert(args.begin(), ZMTEST_PERLINDE_PATH);
    return zmtest::RunProgram(std::move(args));
}

// The log and the host's state lie in the folder of the temporary registry root. Tests therefore
// do not see each other's leftovers, while several runs within one test share them, which the
// tests about a next run depend on.
class PerlindeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log = std::filesystem::path(m_root.Path()) / "addin.log";
        // The variables must be set before a program starts, because a child process gets its copy
        // of the environment at that moment.
        setenv(kTestAddInLogVariable, m_log.c_str(), 1);
        setenv("PERLINDE_HOST_STATE_DIR", (std::filesystem::path(m_root.Path()) / "host").c_str(), 1);
        // The add-in is loaded into the test process just to register itself, and closed again;
        // the started program finds it through the registration.
        void* module = dlopen(ZMTEST_ADDIN_PATH, RTLD_NOW);
        ASSERT_TRUE(module) << dlerror();
        auto reg = reinterpret_cast<DllRegisterServerFn>(dlsym(module, "DllRegisterServer"));
        // The pointer is tested before the call, and a failed assertion here keeps the test body
        // from running.
        ASSERT_TRUE(reg && reg() == S_OK);
        dlclose(module);
    }
    void TearDown() override
    {
        unsetenv(kTestAddInLogVariable);
        unsetenv("PERLINDE_HOST_STATE_DIR");
    }
    // Hands over the lines and deletes the file, so the next call sees only what later runs wrote.
    // If no add-in wrote anything, the file does not open, the loop ends at once and the list is
    // empty.
    std::vector<std::string> TakeLog()
    {
        std::ifstream in(m_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        in.close();
        std::filesystem::remove(m_log);
        return lines;
    }

    TemporaryRegistryRoot m_root;
    std::filesystem::path m_log;
};

TEST_F(PerlindeRun, AddInBuildsItsToolbarReceivesTheClickAndFindsItOnTheNextRun)
{
    RunResult first = Perlinde({"run", "Report.docx", "--in-memory", "--click", "@TEST"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The whole log is compared, so a missing, additional or misplaced step fails. Connect 1
    // stands for loading at host startup and disconnect 0 for the host closing.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"connect 1 ZmTest.HostAddIn", "built toolbar", "startup complete",
                                                   "click @TEST in Microsoft Word, clicks 1", "begin shutdown", "disconnect 0"}));
    RunResult second = Perlinde({"run", "Report.docx", "--in-memory", "--click", "@TEST"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    auto lines = TakeLog();
    // Stops before the indexing below, which would read past the end of a shorter log.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "found toolbar, parameter 1");
    // The toolbar was found again, but the count is back at 1: the in-memory document is new on
    // each run and does not carry the first click.
    EXPECT_EQ(lines[3], "click @TEST in Microsoft Word, clicks 1");
}

TEST_F(PerlindeRun, ARealDocumentKeepsWhatTheAddInWroteIntoIt)
{
    auto doc = std::filesystem::path(m_root.Path()) / "report.docx";
    std::filesystem::copy_file(ZMTEST_DATA_DIR "/office/report.docx", doc);
    // The count is kept in the document, so the second run must report 2; it would report 1 again
    // if the first run had not saved.
    for (int run = 1; run <= 2; ++run) {
        RunResult r = Perlinde({"run", doc.string(), "--click", "@TEST"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto lines = TakeLog();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "click @TEST in Microsoft Word, clicks " + std::to_string(run)),
                  lines.end()) << "run " << run;
    }
    RunResult missing = Perlinde({"run", (std::filesystem::path(m_root.Path()) / "gone.docx").string()});
    EXPECT_EQ(missing.exitCode, 3) << missing.output;
    EXPECT_NE(missing.output.find("could not be opened"), std::string::npos) << missing.output;
}

// A folder nobody may write into while it lives: by its mode, or for root (who writes past
// modes) by the immutable attribute, where the file system has it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& path) : m_path(path)
    {
        // Root is not held back by mode bits, so the mode is used for other users and the
        // attribute for root.
        if (::geteuid() != 0) {
            m_done = ::chmod(path.c_str(), 0555) == 0;
            return;
        }
        // The descriptor stays open for the object's life, because the destructor needs it to put
        // the flags back.
        m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &m_flags) == 0) {
            // Adds the one flag to those already set; m_flags keeps the former value for the
            // destructor.
            int locked = m_flags | FS_IMMUTABLE_FL;
            m_done = ::ioctl(m_fd, FS_IOC_SETFLAGS, &locked) == 0;
        }
    }
    // Makes the folder writable again. A test's local object is destroyed before the fixture's
    // members, so this happens before the temporary root goes away.
    ~ReadOnlyFolder()
    {
        if (::geteuid() != 0)
            ::chmod(m_path.c_str(), 0755);
        else if (m_done)
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &m_flags);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // False means the folder can still be written to, and a test that relies on the lock has to be
    // skipped.
    bool Done() const { return m_done; }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    int m_flags = 0;
    bool m_done = false;
};

TEST_F(PerlindeRun, ADocumentThatCannotBeWrittenIsAFailedSaveUnlessOpenedReadOnly)
{
    auto folder = std::filesystem::path(m_root.Path()) / "locked";
    std::filesystem::create_directory(folder);
    auto doc = folder / "report.docx";
    std::filesystem::copy_file(ZMTEST_DATA_DIR "/office/report.docx", doc);
    // Locked after the copy, since no file can be added to the folder from here on.
    ReadOnlyFolder locked(folder);
    if (!locked.Done())
        GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    RunResult asked = Perlinde({"run", doc.string()});
    EXPECT_EQ(asked.exitCode, 3) << asked.output;
    EXPECT_NE(asked.output.find("cannot be written"), std::string::npos) << asked.output;
    // The same document in the same folder succeeds once nothing is to be saved, which shows that
    // the failure above came from writing and not from reading.
    RunResult readOnly = Perlinde({"run", doc.string(), "--read-only"});
    EXPECT_EQ(readOnly.exitCode, 0) << readOnly.output;
    EXPECT_NE(readOnly.output.find("opened read-only and is not saved"), std::string::npos) << readOnly.output;
}

TEST_F(PerlindeRun, UnloadDisconnectsWithModeOneAndTheNextRunLoadsNothing)
{
    ASSERT_EQ(Perlinde({"run", "Report.docx", "--in-memory", "--unload", "ZmTest.HostAddIn"}).exitCode, 0);
    auto lines = TakeLog();
    // Searches for the line instead of comparing the whole log, as only the disconnect mode
    // matters here: 1 for an unload while the host runs, against 0 when it closes.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "disconnect 1"), lines.end());
    RunResult next = Perlinde({"run", "Report.docx", "--in-memory", "--click", "@TEST"});
    // The toolbar went with the unloaded add-in, so the click finds no control, and the empty log
    // shows that the add-in was not connected either.
    EXPECT_EQ(next.exitCode, 1);
    EXPECT_NE(next.output.find("no control tagged \"@TEST\""), std::string::npos) << next.output;
    EXPECT_TRUE(TakeLog().empty());
}

// In the cases below, exit code 2 is a wrong command line, 3 a place in the document that cannot
// be found, and 1 a control that does not exist.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* says;
};

// Inherits the registered add-in from PerlindeRun and takes just the parameter from the second
// base.
class PerlindeUsage : public PerlindeRun, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(PerlindeUsage, WrongCommandLinesSayWhatIsWrong)
{
    RunResult r = Perlinde(GetParam().args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
}

// The two cases that open the shared fixture pass --no-save, so it is not written to. The last
// argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(Cases, PerlindeUsage, ::testing::Values(
    UsageCase{"NoSubcommand", {}, 2, "subcommand is required"},
    UsageCase{"UnknownExtension", {"run", "notes.txt"}, 2, "--host"},
    UsageCase{"BadAnswer", {"run", "a.docx", "--answer", "maybe"}, 2, "--answer takes"},
    UsageCase{"TwoCommands", {"run", "a.docx", "--click", "@A", "--verb", "Mark"}, 2, "excludes"},
    UsageCase{"BadCell", {"run", "a.xlsx", "--in-memory", "--cell", "B0"}, 3, "no cell reference"},
    UsageCase{"ParagraphAndSelection", {"run", "a.docx", "--paragraph", "2", "--selection", "3"}, 2, "excludes"},
    UsageCase{"NoSuchParagraph", {"run", ZMTEST_DATA_DIR "/office/report.docx", "--paragraph", "999", "--no-save"}, 3,
              "has no paragraph 999"},
    UsageCase{"NoSuchBookmark", {"run", ZMTEST_DATA_DIR "/office/report.docx", "--bookmark", "nope", "--no-save"}, 3,
              "has no bookmark \"nope\""},
    UsageCase{"MissingMenuItem", {"run", "a.docx", "--in-memory", "--menu", "Tools/Nothing"}, 1, "no control \"Tools/Nothing\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The command line is the program alone; its commands live in a module of lib/. A program
// found without it still shows its help, and a command says what is missing and what to do.
TEST_F(PerlindeRun, WithoutItsCommandsModuleTheProgramStillHelpsAndSaysWhatIsMissing)
{
    const std::filesystem::path bin = std::filesystem::path(m_root.Path()) / "bin";
    std::filesystem::create_directories(bin);
    // Copies the program alone; with no lib folder beside bin, its command modules cannot be
    // found.
    std::filesystem::copy_file(ZMTEST_PERLINDE_PATH, bin / "perlinde");
    RunResult help = zmtest::RunProgram({(bin / "perlinde").string(), "stamp", "--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("--stamp"), std::string::npos) << help.output;
    // Each command is paired with the module it needs, so both modules are checked by name.
    const std::pair<std::vector<std::string>, const char*> commands[] = {
        {{"stamps"}, "libPerlindeBookCommands.so"}, {{"info", "a.docx"}, "libPerlindeCommands.so"}};
    for (const auto& [arguments, module] : commands) {
        std::vector<std::string> argv{(bin / "perlinde").string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        RunResult run = zmtest::RunProgram(argv);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The expected path is the lib folder next to the copied bin, so the program must look
        // relative to its own place and not to where it was built.
        EXPECT_NE(run.output.find((std::filesystem::path(m_root.Path()) / "lib" / module).string() + " cannot be loaded"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("reinstall"), std::string::npos) << run.output;
    }
}

} // namespace

namespace {

TEST_F(PerlindeRun, AClickOnTheControlOfAnAddInThatIsNotLoadedLoadsIt)
{
    // This run lets the add-in build its toolbar, which the host keeps; without it there would be
    // no control to click later.
    ASSERT_EQ(Perlinde({"run", "Report.docx", "--in-memory"}).exitCode, 0);
    // Drops the lines of the first run, so that the indexes below count from the second.
    TakeLog();
    // The add-in no longer loads at start, but its toolbar stays in the host.
    RegistryKey key;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, std::u16string(u"Software\\Microsoft\\Office\\Word\\Addins\\") +
                                  kTestAddInProgId, KEY_READ | KEY_WRITE, key));
    // Changes the registration between the runs, so the second host starts without connecting the
    // add-in.
    ASSERT_TRUE(key.SetValue(u"LoadBehavior", RegValue::Dword(0)));
    RunResult r = Perlinde({"run", "Report.docx", "--in-memory", "--click", "@TEST"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = TakeLog();
    ASSERT_GE(lines.size(), 3u);
    // Connect 0 stands for loading after startup: the click on the kept control brings the add-in
    // in, and it still receives that same click.
    EXPECT_EQ(lines[0], "connect 0 ZmTest.HostAddIn");
    EXPECT_EQ(lines[1], "found toolbar, parameter 1");
    EXPECT_EQ(lines[2], "click @TEST in Microsoft Word, clicks 1");
}

} // namespace
