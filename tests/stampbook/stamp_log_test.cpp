/*
 * Checks how stamps are logged and how errors reach the user. CZmStampLog.Append asks a stamp
 * context for user, domain, label, drawn texts, document and path, adds the time of the clock and
 * puts one line at the end of the file. When that fails, no exception reaches the caller; a
 * critical message box appears instead, which the scripted box port records. CZmStampError is
 * tested separately, by giving it ComError objects and comparing the text of the box. Files are
 * read back as bytes, so encoding and line ends count too.
 */
#include "stampbook/CZmStampError.h"
#include "stampbook/CZmStampLog.h"

#include "platform/com/com_error.h"
#include "platform/com/variant.h"
#include "platform/fso/file_system_object.h"
#include "platform/ole/collection.h"
#include "platform/system/fake_clock.h"
#include "platform/system/scoped_port.h"
#include "platform/text/utf.h"
#include "platform/ui/scripted_message_box.h"

#include "tests/stampbook/test_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zm::system::Clock;
using zm::system::FakeClock;
using zm::system::ScopedPort;
using zm::ui::MessageBoxPort;
using zm::ui::ScriptedMessageBox;

constexpr char16_t kTitle[] = u"Zelmarc/Office Perlinde";

struct FakeStamp : IZmStampContext {
    std::u16string user = u"suzuki", domain = u"SALES", label = u"承認", caption, date, name;
    std::u16string document = u"見積書.docx";
    std::u16string logPath;
    bool documentFails = false;

    std::u16string UserName() override { return user; }
    std::u16string DomainName() override { return domain; }
    std::u16string SelectStamp() override { return label; }
    std::u16string StampCaptionView() override { return caption; }
    std::u16string StampDateView() override { return date; }
    std::u16string StampNameView() override { return name; }
    std::u16string ActiveContentsName() override
    {
        // Lets one field fail while the line is being put together, with the folder and the log
        // path in good order.
        if (documentFails)
            throw ComError(AddinError(151), u"no document", u"CZmStampOpeWord.ActiveContentsName");
        return document;
    }
    std::u16string StampLogFilePath() override { return logPath; }
};

// A file that cannot be opened gives an empty string, just like an empty file. A test that must
// tell the two apart has to ask std::filesystem::exists.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class StampLogFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = TestFolder("stampbook-log");
        // A run that broke off before TearDown may have left its log behind, and Append would then
        // add to those old lines.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_stamp.logPath = zm::text::FromUtf8((m_folder / "#ZmStamp.Log.2026.12.txt").string());
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path LogFile() const { return m_folder / "#ZmStamp.Log.2026.12.txt"; }

    std::filesystem::path m_folder;
    FakeStamp m_stamp;
    std::shared_ptr<FakeClock> m_clock =
        std::make_shared<FakeClock>(zm::system::LocalDateTime{2026, 12, 18, 9, 5, 7, 0});
    ScopedPort<Clock> m_scopedClock{m_clock};
    std::shared_ptr<ScriptedMessageBox> m_boxes = std::make_shared<ScriptedMessageBox>();
    ScopedPort<MessageBoxPort> m_scopedBoxes{m_boxes};
};

struct LineCase {
    // Used only for the name of the test case. Append gets no type: parts that a type does not
    // draw arrive as empty strings, and the brackets are written even around an empty date, as in
    // 経理[]鈴木.
    int type;
    std::u16string caption, date, name;   // the views as the engine gives them for that type
    std::string line;
};

class StampLogLine : public StampLogFolder, public ::testing::WithParamInterface<LineCase> {};

TEST_P(StampLogLine, HoldsTheTimeTheUserTheStampAsDrawnAndTheDocument)
{
    m_stamp.caption = GetParam().caption;
    m_stamp.date = GetParam().date;
    m_stamp.name = GetParam().name;
    CZmStampLog().Append(m_stamp);
    EXPECT_EQ(ReadFile(LogFile()), "2026.12.18 09:05:07, suzuki.SALES, 承認(" + GetParam().line + "), 見積書.docx\r\n");
    EXPECT_TRUE(m_boxes->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(StampTypes, StampLogLine, ::testing::Values(
    LineCase{0, u"", u"", u"", "[]"},
    LineCase{1, u"Zelmarc/Office;:Perlinde", u"", u"", "Zelmarc/Office;:Perlinde[]"},
    LineCase{2, u"", u"26/12/18", u"", "[26/12/18]"},
    LineCase{3, u"", u"", u"suzuki;:(PC01)", "[]suzuki;:(PC01)"},
    LineCase{4, u"経理", u"26/12/18", u"", "経理[26/12/18]"},
    LineCase{5, u"経理", u"", u"鈴木", "経理[]鈴木"},
    LineCase{6, u"", u"09:05:07", u"鈴木", "[09:05:07]鈴木"},
    LineCase{7, u"経理", u"2026年12月18日", u"鈴木", "経理[2026年12月18日]鈴木"}),
    [](const auto& info) { return "type" + std::to_string(info.param.type); });

TEST_F(StampLogFolder, AppendsBehindTheLinesAlreadyThere)
{
    m_stamp.label = u"*";
    CZmStampLog log;
    log.Append(m_stamp);
    // 61 seconds change both minute and second, 09:05:07 to 09:06:08, which shows that the time is
    // read at each Append and not when the log object is made.
    m_clock->AdvanceSeconds(61);
    log.Append(m_stamp);
    EXPECT_EQ(ReadFile(LogFile()), "2026.12.18 09:05:07, suzuki.SALES, *([]), 見積書.docx\r\n"
                                   "2026.12.18 09:06:08, suzuki.SALES, *([]), 見積書.docx\r\n");
}

// The ASSERT on the size guards the access to shown[0]. It leaves only this function, not the test
// that called it, so checks after the call still run.
void ExpectFailureBox(const ScriptedMessageBox& boxes)
{
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"指定のログフォルダが無いため、指定を無効とました。\r\n"
                             u"ユーザ プロパティ－ユーザ オプションページの\r\n"
                             u"ログフォルダ指定を確認してください。");
    EXPECT_EQ(shown[0].title, kTitle);
    EXPECT_EQ(shown[0].icon, zm::ui::MsgBoxIcon::Critical);
}

TEST_F(StampLogFolder, AMissingFolderShowsTheLogFolderMessage)
{
    m_stamp.logPath = zm::text::FromUtf8((m_folder / "gone" / "#ZmStamp.Log.2026.12.txt").string());
    CZmStampLog().Append(m_stamp);
    ExpectFailureBox(*m_boxes);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gone"));
}

TEST_F(StampLogFolder, AFailingFieldShowsTheMessageAndWritesNothing)
{
    m_stamp.documentFails = true;
    CZmStampLog().Append(m_stamp);
    ExpectFailureBox(*m_boxes);
    // No file at all, not even an empty one: the fields must be collected before the log file is
    // created.
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(StampLogFolder, ACharacterTheCodePageLacksIsReportedNotReplaced)
{
    const char* previous = std::getenv("PERLINDE_FILE_CODEPAGE");
    // The value is copied because setenv may invalidate the pointer from getenv. It is put back
    // before the first ASSERT, which could otherwise end the test early and leave later tests with
    // the changed code page.
    const std::optional<std::string> kept = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("PERLINDE_FILE_CODEPAGE", "cp932", 1);
    m_stamp.name = u"김민준";   // Hangul: not in CP932
    CZmStampLog().Append(m_stamp);
    if (kept)
        ::setenv("PERLINDE_FILE_CODEPAGE", kept->c_str(), 1);
    else
        ::unsetenv("PERLINDE_FILE_CODEPAGE");

    const auto shown = m_boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    // The general error text with the location is expected here, not the message about the log
    // folder.
    EXPECT_EQ(shown[0].text.find(u"Perlindeにおいて"), 0u);
    EXPECT_NE(shown[0].text.find(u"CZmStampLog.Append"), std::u16string::npos);
    EXPECT_EQ(ReadFile(LogFile()), "");
}

TEST_F(StampLogFolder, ManyProcessesAppendingAtOnceLoseNoLine)
{
    constexpr int kProcesses = 8;
    constexpr int kLinesEach = 150;
    const std::u16string filler(300, u'印');   // lines of about 1 KB
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child works on its own copy of the fixture, so its boxes are invisible to the
        // parent, and the exit status has to report them. It leaves by _exit so that TearDown does
        // not run in the child and delete the folder while other processes are still writing.
        if (pid == 0) {
            FakeStamp stamp = m_stamp;
            CZmStampLog log;
            for (int i = 0; i < kLinesEach; ++i) {
                stamp.document = zm::text::FromUtf8("p" + std::to_string(p) + "-" + std::to_string(i)) + filler;
                log.Append(stamp);
            }
            ::_exit(m_boxes->Shown().empty() ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string fillerUtf8 = zm::text::ToUtf8(filler);
    std::istringstream lines(ReadFile(LogFile()));
    std::set<std::string> documents;
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        const std::string head = "2026.12.18 09:05:07, suzuki.SALES, 承認([]), ";
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        // Guards the subtraction below, which would wrap around for a shorter line. getline
        // removes only the line feed, so an intact line still ends with the carriage return behind
        // the filler.
        ASSERT_GE(line.size(), head.size() + fillerUtf8.size() + 1);
        ASSERT_EQ(line.substr(line.size() - fillerUtf8.size() - 1), fillerUtf8 + "\r") << "a torn line";
        documents.insert(line.substr(head.size(), line.size() - head.size() - fillerUtf8.size() - 1));
    }
    // 8 processes with 150 lines each make 1200. The count finds lost lines; the set of document
    // names, such as p3-17, finds a line that was written twice in place of another.
    EXPECT_EQ(count, kProcesses * kLinesEach);
    EXPECT_EQ(documents.size(), static_cast<std::size_t>(kProcesses * kLinesEach));
}

struct ErrorCase {
    HRESULT number;
    std::u16string numberPart;
};

class ErrorBox : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorBox, ShowsDescriptionNumberLocationAndSource)
{
    auto boxes = std::make_shared<ScriptedMessageBox>();
    ScopedPort<MessageBoxPort> scoped(boxes);
    CZmStampError().ExceptionalMessage(ComError(GetParam().number, u"型が一致しません。", u"Ardelix"),
                                       u"CZmStamp.DocProtect/SetDocProps");
    const auto shown = boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"Perlindeにおいて、下記の処理例外を検出しました。\r\n\r\n"
                             u"⇒型が一致しません。" + GetParam().numberPart + u"\r\n"
                             u"　on CZmStamp.DocProtect/SetDocProps - Ardelix");
    EXPECT_EQ(shown[0].title, kTitle);
    EXPECT_EQ(shown[0].icon, zm::ui::MsgBoxIcon::Critical);
    EXPECT_EQ(shown[0].buttons, zm::ui::MsgBoxButtons::OKOnly);
}

// Plain numbers appear in decimal. 0x800A000D is reduced to its low word, 0x000D, and so reads #13
// like the plain 13. Other negative codes appear as eight hex digits: -2147221353 is 0x80040097,
// and -1 is 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(Numbers, ErrorBox, ::testing::Values(
    ErrorCase{13, u"（#13）"},
    ErrorCase{0, u"（#0）"},
    ErrorCase{-2147221353, u"（0x80040097）"},
    ErrorCase{static_cast<HRESULT>(0x800A000D), u"（#13）"},
    ErrorCase{-1, u"（0xFFFFFFFF）"}));

// The errors the model's own calls raise, as the box shows them.
struct RaisedCase {
    const char* what;
    // Held as a function so that the error is raised inside the try block of the test and not
    // while the list of cases is being built.
    std::function<void()> call;
    std::u16string numberPart;
};

class RaisedErrors : public ::testing::TestWithParam<RaisedCase> {};

TEST_P(RaisedErrors, ShowTheirRuntimeNumber)
{
    auto boxes = std::make_shared<ScriptedMessageBox>();
    ScopedPort<MessageBoxPort> scoped(boxes);
    try {
        GetParam().call();
        FAIL() << "nothing was raised";
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, u"CZmStampBook.Load");
    }
    ASSERT_EQ(boxes->Shown().size(), 1u);
    const std::u16string text = boxes->Shown()[0].text;
    EXPECT_NE(text.find(GetParam().numberPart + u"\r\n"), std::u16string::npos) << zm::text::ToUtf8(text);
}

// The text abc is no number and gives 13, while 40000 is one but exceeds the 16-bit limit of 32767
// and gives 6. The collection compares keys without regard to case, so a clashes with A.
// OpenTextFile reports 76, path not found, because the folder is missing too. The class error has
// no such short number and stays in hex.
INSTANTIATE_TEST_SUITE_P(Calls, RaisedErrors, ::testing::Values(
    RaisedCase{"type mismatch", [] { Variant(u"abc").ToInt16(); }, u"（#13）"},
    RaisedCase{"overflow", [] { Variant(u"40000").ToInt16(); }, u"（#6）"},
    RaisedCase{"key in use", [] {
        Collection c;
        c.Add(Variant(1), u"A");
        c.Add(Variant(2), u"a");
    }, u"（#457）"},
    RaisedCase{"file not found", [] {
        zm::fso::FileSystemObject().OpenTextFile(u"/nonexistent-perlinde-test\\x.txt");
    }, u"（#76）"},
    RaisedCase{"class not registered", [] {
        ThrowIfFailed(REGDB_E_CLASSNOTREG);
    }, u"（0x80040154）"}),
    [](const ::testing::TestParamInfo<RaisedCase>& info) {
        // Test names may hold only letters, digits and underscores, so type mismatch becomes
        // type_mismatch.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(LastErrorMessage, ShowsNothing)
{
    auto boxes = std::make_shared<ScriptedMessageBox>();
    ScopedPort<MessageBoxPort> scoped(boxes);
    CZmStampError().LastErrorMessage(u"modSharedCode.pub_GetUserName");
    EXPECT_TRUE(boxes->Shown().empty());
}

} // namespace
