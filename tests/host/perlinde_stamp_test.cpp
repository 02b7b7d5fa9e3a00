// perlinde stamp and perlinde info as a user runs them: a fresh user's stamp book, the
// add-in and the seal control registered on first use, real documents.
#include "host/object_model/host_object_impl.h"
#include "host/object_model/word/word_application.h"
#include "host/object_model/word/word_document.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "tests/host/ooxml/temp_folder.h"
#include "tests/platform/registry/registry_root.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>

namespace {

using zm::ooxml::test::TempFolder;

zmtest::ProgramResult Perlinde(std::vector<std::string> args)
{
    args.insert(args.begin(), ZMTEST_PERLINDE_PATH);
    return zmtest::RunProgram(std::move(args));
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// A user of the test's own: data folder, registry and host state in a temporary folder.
class PerlindeStamp : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (m_folder.Path() / "config").c_str(), 1);
        setenv("PERLINDE_HOST_STATE_DIR", (m_folder.Path() / "host").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("PERLINDE_HOST_STATE_DIR");
    }
    std::filesystem::path DataFolder() const { return m_folder.Path() / "config" / "Zelmarc" / "Perlinde"; }
    // User settings as the settings file gives them (the rest keep their defaults).
    void UserSettings(const std::string& lines)
    {
        std::filesystem::create_directories(DataFolder());
        std::ofstream(DataFolder() / "#ZmStamp.USR", std::ios::binary) << lines;
    }
    // Nothing of a failed command is left beside the document.
    void ExpectOnlyTheDocument(const std::filesystem::path& doc)
    {
        for (const auto& e : std::filesystem::directory_iterator(doc.parent_path())) {
            if (e.is_regular_file()) {
                EXPECT_EQ(e.path(), doc) << "left behind: " << e.path();
            }
        }
    }

    TemporaryRegistryRoot m_registry;
    TempFolder m_folder;
};

class StampedDocument : public PerlindeStamp, public ::testing::WithParamInterface<const char*> {};

TEST_P(StampedDocument, StampsTheDocumentAndRecordsTheApprovalStamp)
{
    auto doc = m_folder.Copy(GetParam());
    for (int round = 1; round <= 2; ++round) {
        auto stamped = Perlinde({"stamp", doc.string()});
        ASSERT_EQ(stamped.exitCode, 0) << stamped.output;
        auto info = Perlinde({"info", "--json", doc.string()});
        ASSERT_EQ(info.exitCode, 0) << info.output;
        EXPECT_EQ(Count(info.output, "\"stamp\": \"*\""), round) << info.output;
        EXPECT_EQ(Count(info.output, "\"key\": \"Perlinde."), round) << info.output;
    }
    // The stamp pictures of the action are temporary: none is left after the host closed.
    for (const auto& e : std::filesystem::directory_iterator(DataFolder())) {
        EXPECT_EQ(e.path().filename().string().rfind("%ZmStamp.", 0), std::string::npos) << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, StampedDocument, ::testing::Values("report.docx", "expense.xlsx", "slides.pptx"),
                         [](const auto& info) { return std::regex_replace(info.param, std::regex("\\W"), "_"); });

TEST_F(PerlindeStamp, NamedStampIsChosenFirstAndTheLogGetsItsLine)
{
    auto doc = m_folder.Copy("memo.docx");
    auto logs = m_folder.Path() / "logs";
    std::filesystem::create_directories(logs);
    UserSettings("StampLog=True\r\nStampLogFolderPath=" + logs.string() + "\r\n");
    auto stamped = Perlinde({"stamp", "--stamp", "*", doc.string()});
    ASSERT_EQ(stamped.exitCode, 0) << stamped.output;
    std::string lines;
    for (const auto& e : std::filesystem::directory_iterator(logs))
        lines += TempFolder::Bytes(e.path());
    EXPECT_EQ(Count(lines, "memo.docx"), 1) << lines;
}

// Whatever stops the action, the file is left as it was, byte for byte, and the exit
// code says that nothing was stamped: also when the add-in had already saved it.
struct FailureCase {
    const char* name;
    std::string settings;                        // user settings file
    std::vector<std::string> options;
    std::function<void(const std::filesystem::path&)> prepare;
};

class StampFailure : public PerlindeStamp, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StampFailure, LeavesTheDocumentByteIdentical)
{
    auto doc = m_folder.Copy("report.docx");
    if (GetParam().prepare)
        GetParam().prepare(doc);
    if (!GetParam().settings.empty())
        UserSettings(GetParam().settings);
    const std::string before = TempFolder::Bytes(doc);
    std::vector<std::string> args{"stamp"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.push_back(doc.string());
    auto stamped = Perlinde(args);
    EXPECT_EQ(stamped.exitCode, 1) << stamped.output;
    EXPECT_TRUE(TempFolder::Bytes(doc) == before) << "the document changed";
    ExpectOnlyTheDocument(doc);
}

INSTANTIATE_TEST_SUITE_P(Causes, StampFailure, ::testing::Values(
    // The log step fails after the add-in saved the approval record.
    FailureCase{"LogFolderMissing", "StampLog=True\r\nStampLogFolderPath=/nonexistent/perlinde-logs\r\n", {}, {}},
    FailureCase{"ProtectedByAnotherPassword", "", {}, [](const std::filesystem::path& doc) {
        zm::host::ooxml::OoxmlDocumentOpener opener;
        zm::host::OpenRequest request;
        request.path = doc;
        auto app = zm::host::QueryAs<zm::host::word::IApplication>(opener.Open(request));
        app->ActiveDocument()->Protect(2, false, u"not the stamp's");
        app->ActiveDocument()->Save();
    }},
    FailureCase{"UnknownStampName", "", {"--stamp", "no such stamp"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh user's first command lists the book without an error box: the modules it needs are
// registered first, whichever command comes first.
TEST_F(PerlindeStamp, AFreshUsersFirstListingShowsNoError)
{
    auto listed = Perlinde({"stamps"});
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_EQ(listed.output.find("[message"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("* (base stamp)"), std::string::npos) << listed.output;
}

// Drawing without a host builds no stamp window: asking for the date patterns must not load one
// (it showed an error box from the window's load and still drew).
TEST_F(PerlindeStamp, AFreshUsersFirstRenderingShowsNoError)
{
    const auto picture = m_folder.Path() / "stamp.png";
    auto drawn = Perlinde({"render", "-o", picture.string()});
    EXPECT_EQ(drawn.exitCode, 0) << drawn.output;
    EXPECT_EQ(drawn.output.find("[message"), std::string::npos) << drawn.output;
    EXPECT_TRUE(std::filesystem::exists(picture));
}

TEST_F(PerlindeStamp, InfoOfADocumentWithoutStampsAndOfNoDocument)
{
    auto doc = m_folder.Copy("slides.pptx");
    auto info = Perlinde({"info", doc.string()});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_NE(info.output.find("0 approval stamps, 0 stamp pictures"), std::string::npos) << info.output;
    EXPECT_EQ(Perlinde({"info", (m_folder.Path() / "missing.docx").string()}).exitCode, 3);
    EXPECT_EQ(Perlinde({"info", (m_folder.Path() / "notes.txt").string()}).exitCode, 2);
}

// An installation that lost its raster back end still lists the stamp book; a drawing
// fails, naming the missing library, and leaves no picture.
TEST_F(PerlindeStamp, WithoutTheRasterBackEndNothingIsDrawnAndTheUserIsToldWhy)
{
    const std::filesystem::path root = m_folder.Path() / "installation";
    const std::filesystem::path built = std::filesystem::path(ZMTEST_PERLINDE_PATH).parent_path().parent_path();
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "lib");
    std::filesystem::copy_file(ZMTEST_PERLINDE_PATH, root / "bin" / "perlinde");
    for (const auto& e : std::filesystem::directory_iterator(built / "lib"))
        if (e.path().extension() == ".so" && e.path().filename() != "libzmraster.so")
            std::filesystem::copy_file(e.path(), root / "lib" / e.path().filename());
    const std::string program = (root / "bin" / "perlinde").string();

    EXPECT_EQ(zmtest::RunProgram({program, "stamps"}).exitCode, 0);
    for (const char* format : {"png", "bmp"}) {
        const std::filesystem::path picture = m_folder.Path() / (std::string("stamp.") + format);
        auto render = zmtest::RunProgram({program, "render", "--format", format, "-o", picture.string()});
        EXPECT_EQ(render.exitCode, 1) << render.output;
        EXPECT_NE(render.output.find((root / "lib" / "libzmraster.so").string() + " cannot be loaded"), std::string::npos)
            << render.output;
        EXPECT_NE(render.output.find("reinstall"), std::string::npos) << render.output;
        EXPECT_FALSE(std::filesystem::exists(picture));
    }
}

// Batch commands never load the windows' library nor Qt; the stamp book's commands load no
// host (its package, XML and hashing libraries); only a command that draws loads the raster
// back end (cairo, FreeType, fontconfig); dates of digits alone (the stamp's) load no date
// names (ICU's formatting library), and case folding needs none of ICU. The dynamic loader lists every library it opens
// (LD_DEBUG=files), the command's module among them.
struct BatchCase {
    const char* name;
    bool onTheBook;
    bool draws;
};

class BatchCommand : public PerlindeStamp, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchCommand, LoadsOnlyTheLibrariesOfItsKind)
{
    const auto doc = m_folder.Copy("report.docx");
    const std::map<std::string, std::vector<std::string>> commands{
        {"stamps", {"stamps"}},
        {"render", {"render", "-o", (m_folder.Path() / "stamp.png").string()}},
        {"info", {"info", doc.string()}},
        {"stamp", {"stamp", doc.string()}},
    };
    const BatchCase& c = GetParam();
    setenv("LD_DEBUG", "files", 1);
    auto run = Perlinde(commands.at(c.name));
    unsetenv("LD_DEBUG");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find(c.onTheBook ? "libPerlindeBookCommands.so" : "libPerlindeCommands.so"), std::string::npos)
        << run.output;
    auto loaded = [&](const char* library) { return run.output.find(library) != std::string::npos; };
    for (const char* hostOnly : {"libPerlindeCommands.so", "libpugixml", "libnettle"})
        EXPECT_EQ(loaded(hostOnly), !c.onTheBook) << hostOnly << "\n" << run.output;
    for (const char* drawing : {"libzmraster.so", "libcairo", "libfontconfig", "libfreetype"})
        EXPECT_EQ(loaded(drawing), c.draws) << drawing << "\n" << run.output;
    for (const char* never : {"libzmqt.so", "libQt6", "libzmdatenames.so", "libicui18n", "libicuuc"})
        EXPECT_FALSE(loaded(never)) << never << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Commands, BatchCommand,
    ::testing::Values(BatchCase{"stamps", true, false}, BatchCase{"render", true, true},
                      BatchCase{"info", false, false}, BatchCase{"stamp", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
