// perlinde as a user runs it with the real add-in: `controls` lists the toolbar and
// menu controls the add-in builds in each host, and `run --click TAG` and
// `run --menu PATH` reach every one of them.
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>

namespace {

struct Listed {
    std::string tag, path;
};

// Runs the real program against a folder of its own. The starts within one test share that folder,
// so what one start leaves behind is found by the next; each host's test begins with an empty one.
class PerlindeControls : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // mkdtemp needs the six X at the end and writes the chosen name over them, so the pattern
        // must be a string that can be changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "zm-perlinde-controls-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        for (const char* name : {"PERLINDE_REGISTRY_ROOT", "XDG_CONFIG_HOME", "PERLINDE_HOST_STATE_DIR"}) {
            const char* before = getenv(name);
            // An unset variable is kept as nullopt, apart from an empty one, so that TearDown can
            // unset it again.
            m_previous.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        }
        // All three places lie below m_root, so the user's own registry and settings are left
        // alone and removing one folder cleans up.
        setenv("PERLINDE_REGISTRY_ROOT", (m_root / "registry").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "xdg").c_str(), 1);
        setenv("PERLINDE_HOST_STATE_DIR", (m_root / "host").c_str(), 1);
    }
    void TearDown() override
    {
        for (auto& [name, value] : m_previous)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(m_root, ec);
    }
    static zmtest::ProgramResult Perlinde(std::vector<std::string> args)
    {
        args.insert(args.begin(), ZMTEST_PERLINDE_PATH);
        return zmtest::RunProgram(std::move(args));
    }
    // The lines "  TAG  PATH" of the listing.
    static std::vector<Listed> Parse(const std::string& output)
    {
        std::vector<Listed> listed;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            // rfind with position 0 tests the start of the line; headings and the closing count do
            // not match and are skipped.
            if (line.rfind("  @", 0) != 0 && line.rfind("  #", 0) != 0)
                continue;
            // The search starts behind the two blanks of the indent. For "  #HELP  ..." it stops
            // at 7, and the tag is the 5 characters from 2.
            std::size_t tagEnd = line.find(' ', 2);
            std::size_t pathStart = line.find_first_not_of(' ', tagEnd);
            // The path is the whole rest of the line, since it may hold blanks itself.
            listed.push_back({line.substr(2, tagEnd - 2), line.substr(pathStart)});
        }
        return listed;
    }

    std::filesystem::path m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_previous;
};

TEST_P(PerlindeControls, ListsEveryControlOfTheAddInAndEachOneIsReached)
{
    const std::string host = GetParam();
    zmtest::ProgramResult listing = Perlinde({"controls", "--host", host});
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    std::vector<Listed> listed = Parse(listing.output);
    std::vector<std::string> tags;
    for (auto& l : listed)
        tags.push_back(l.tag);
    // The order is checked too: 12 tags with "#" for the menu, then 9 with "@" for the toolbar, 21
    // in all.
    EXPECT_EQ(tags, (std::vector<std::string>{"#PERLINDE", "#STAMP", "#STAMP-PROP", "#USER-PROP", "#DOCUMENT-PROP",
                                              "#STAMP-INFO", "#UNPROTECT", "#PROTECT", "#REBUILD-TOOLBAR",
                                              "#OUTOF-POS01", "#HELP", "#ABOUT", "@STAMP", "@STAMPS", "@STAMP-PROP",
                                              "@USER-PROP", "@DOCUMENT-PROP", "@STAMP-INFO", "@UNPROTECT",
                                              "@PROTECT", "@HELP"}))
        << listing.output;
    // The file's extension suits the host under test, as run is given no --host.
    const std::string file = host == "excel" ? "Book.xlsx" : host == "powerpoint" ? "Slides.pptx" : "Report.docx";
    for (auto& l : listed) {
        if (l.tag == "#PERLINDE")
            continue;
        SCOPED_TRACE(l.tag);
        // The stamp list's entry is the base stamp, which is selected already.
        std::vector<std::string> click{"run", file, "--in-memory", "--no-save", "--click", l.tag};
        if (l.tag == "@STAMPS")
            click.insert(click.end(), {"--text", "*"});
        zmtest::ProgramResult r = Perlinde(click);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // The text is searched as well as the exit code, so a control reported as not found fails
        // the test whatever the code says.
        EXPECT_EQ(r.output.find("has no control"), std::string::npos) << r.output;
        // Menu entries can be reached by their path as well, so these are run a second time that
        // way, with the path exactly as the listing gave it.
        if (l.tag[0] == '#') {
            zmtest::ProgramResult m = Perlinde({"run", file, "--in-memory", "--no-save", "--menu", l.path});
            EXPECT_EQ(m.exitCode, 0) << m.output;
            EXPECT_EQ(m.output.find("has no control"), std::string::npos) << m.output;
        }
    }
    // All those starts of the host found the bars again: nothing was added twice.
    zmtest::ProgramResult again = Perlinde({"controls", "--host", host});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // 20 clicks and 11 menu runs lie between the two listings, so controls added anew at each
    // start would show clearly here.
    EXPECT_EQ(Parse(again.output).size(), listed.size()) << again.output;
    EXPECT_NE(again.output.find(": 21 controls"), std::string::npos) << again.output;
}

INSTANTIATE_TEST_SUITE_P(Hosts, PerlindeControls, ::testing::Values("word", "excel", "powerpoint"));

} // namespace
