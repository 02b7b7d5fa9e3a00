/*
 * Starts real programs through the launcher port and then replaces it with a scripted one. The
 * real launch passes awkward arguments to a shell script that writes them to a file, which the
 * test waits for and compares. Failures come back as a result code with a description, not as an
 * exception.
 */
#include "platform/system/process_launcher.h"
#include "platform/system/scoped_port.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace zm::system;
namespace fs = std::filesystem;

namespace {

// Polls for up to 500 times 10 ms, about five seconds. The file appears when the shell opens the
// redirection, before printf has written, hence the extra 50 ms. A file that never appears reads
// as an empty string.
std::string WaitForFile(const fs::path& file)
{
    for (int i = 0; i < 500 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(file);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return s;
}

TEST(ProcessLauncher, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    std::string templ = (fs::temp_directory_path() / "zm-launch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    fs::path out = fs::path(templ) / "out.txt";
    // A shell would expand, split or run these; the program must see them as written.
    std::u16string tricky = u"a b; touch " + zm::text::FromUtf8(templ) + u"/pwned $(id) *";
    // With sh -c, the argument after the script becomes $0, here the output path, and the rest
    // become "$@". printf repeats its format for each, so two arguments give two fields, each
    // ending in a bar.
    auto result = ProcessLauncher::Current()->Start(
        {u"/bin/sh", u"-c", u"printf '%s|' \"$@\" > \"$0\"", zm::text::FromUtf8(out.string()), tricky, u"承認"});
    ASSERT_TRUE(result) << zm::text::ToUtf8(result.description);
    EXPECT_EQ(WaitForFile(out), zm::text::ToUtf8(tricky) + "|承認|");
    EXPECT_FALSE(fs::exists(fs::path(templ) / "pwned"));
    fs::remove_all(templ);
}

TEST(ProcessLauncher, MissingProgramIsReportedByName)
{
    auto result = ProcessLauncher::Current()->Start({u"no-such-program-zm", u"x"});
    EXPECT_EQ(result.hr, E_FAIL);
    EXPECT_NE(result.description.find(u"no-such-program-zm"), std::u16string::npos);
    EXPECT_EQ(ProcessLauncher::Current()->Start({}).hr, E_INVALIDARG);
}

TEST(ProcessLauncher, ScriptedRecordsAndAnswers)
{
    auto scripted = std::make_shared<ScriptedProcessLauncher>();
    scripted->answers.push_back(ComResult::Fail(E_FAIL, u"refused"));
    ScopedPort<ProcessLauncher> use(scripted);
    // Prepared answers are used up in order; the second call finds none left and succeeds. Both
    // calls are recorded, including the refused one.
    EXPECT_EQ(ProcessLauncher::Current()->Start({u"notepad", u"#ZmStamp.DF0"}).description, u"refused");
    EXPECT_TRUE(ProcessLauncher::Current()->Start({u"hh", u"Perlinde.chm"}));
    EXPECT_EQ(scripted->calls, (std::vector<std::vector<std::u16string>>{
        {u"notepad", u"#ZmStamp.DF0"}, {u"hh", u"Perlinde.chm"}}));
}

} // namespace
