/*
 * Checks text streams by the bytes they leave on disk and the lines they give back. A stream comes
 * from CreateTextFile or OpenTextFile, takes or yields lines, and is closed; a created file takes
 * its name only at Close, so several tests look at the old bytes and the folder's entries before
 * Close or after a failure. Forked children stand in for a full disk, an unprivileged user and
 * competing writers, and report through an exit code or a pipe.
 */
#include "platform/fso/file_error.h"
#include "platform/fso/file_system_object.h"
#include "temp_folder.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace zm::fso;

namespace {

using zmtest::ErrorOf;

class TextStreams : public TempFolder {
protected:
    FileSystemObject fs;

    // Asks AtEndOfStream before each ReadLine, because reading past the end raises an error; an
    // empty file therefore gives no lines.
    std::vector<std::u16string> ReadAllLines(const std::u16string& path)
    {
        auto in = fs.OpenTextFile(path);
        std::vector<std::u16string> lines;
        while (!in->AtEndOfStream())
            lines.push_back(in->ReadLine());
        in->Close();
        return lines;
    }

};

struct WriteCase {
    const char* name;
    const char* codePageSetting;   // nullptr: the locale's (UTF-8 here)
    std::string expectedBytes;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WrittenFiles : public TextStreams, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WrittenFiles, HoldTheCodePageBytesWithCrLfAndReadBack)
{
    const WriteCase& c = GetParam();
    // Must be set before the stream is created, and is removed before the file is read back, so
    // that reading has to find the encoding from the bytes alone.
    if (c.codePageSetting) setenv("PERLINDE_FILE_CODEPAGE", c.codePageSetting, 1);
    auto out = fs.CreateTextFile(Path("#ZmStamp.USR"), true);
    out->WriteLine(u"UserName=山田");
    // Write adds no line end; the WriteLine without an argument below supplies the CR LF.
    out->Write(u"Kana=ｱ");
    out->WriteLine();
    out->Close();
    EXPECT_EQ(Bytes("#ZmStamp.USR"), c.expectedBytes);
    unsetenv("PERLINDE_FILE_CODEPAGE");
    // Reading needs no setting: UTF-8 is recognised, anything else is CP932.
    EXPECT_EQ(ReadAllLines(Path("#ZmStamp.USR")), (std::vector<std::u16string>{u"UserName=山田", u"Kana=ｱ"}));
}

// The half-width kana shows the difference best: three bytes, EF BD B1, in UTF-8 and the single
// byte B1 in CP932. Neither form starts with a byte order mark.
INSTANTIATE_TEST_SUITE_P(CodePages, WrittenFiles, ::testing::Values(
    WriteCase{"locale_utf8", nullptr, "UserName=\xE5\xB1\xB1\xE7\x94\xB0\r\nKana=\xEF\xBD\xB1\r\n"},
    WriteCase{"cp932", "cp932", "UserName=\x8E\x52\x93\x63\r\nKana=\xB1\r\n"}));

TEST_F(TextStreams, ReadsTheCommittedCp932File)
{
    // The macro joins with the literal at compile time, and SystemPath turns the native path into
    // the backslash form the object is given.
    std::u16string path = SystemPath(ZM_TEST_DATA "/text/cp932_lines.txt");
    EXPECT_EQ(ReadAllLines(path), (std::vector<std::u16string>{
        u"Name=山田太郎", u"Caption=承認;経理部", u"Kana=ｼｽﾃﾑ情報", u"Sign=①～－"}));
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> lines;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadFiles : public TextStreams, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFiles, SplitIntoLines)
{
    Put("in.txt", GetParam().bytes);
    EXPECT_EQ(ReadAllLines(Path("in.txt")), GetParam().lines);
}

// A line end closes a line and does not open another, so the text gives two lines with or without
// the final one. CR is dropped only directly before LF; alone it stays in the text.
INSTANTIATE_TEST_SUITE_P(LineEnds, ReadFiles, ::testing::Values(
    ReadCase{"crlf", "a=1\r\nb=2\r\n", {u"a=1", u"b=2"}},
    ReadCase{"bare_lf", "a=1\nb=2\n", {u"a=1", u"b=2"}},
    ReadCase{"no_final_line_end", "a=1\r\nb=2", {u"a=1", u"b=2"}},
    ReadCase{"empty_line_kept", "a=1\r\n\r\nb=2\r\n", {u"a=1", u"", u"b=2"}},
    ReadCase{"lone_cr_is_text", "a\rb\r\n", {u"a\rb"}},
    ReadCase{"empty_file", "", {}}));

TEST_F(TextStreams, AtEndOfLineAndReadingPastTheEnd)
{
    Put("in.txt", "\r\nx\n");
    auto in = fs.OpenTextFile(Path("in.txt"));
    EXPECT_TRUE(in->AtEndOfLine());     // an empty first line
    EXPECT_EQ(in->ReadLine(), u"");
    // The first ReadLine consumed the CR LF, so the stream now stands before "x".
    EXPECT_FALSE(in->AtEndOfLine());
    EXPECT_EQ(in->ReadLine(), u"x");
    EXPECT_TRUE(in->AtEndOfStream());
    // The end of the stream counts as the end of a line too.
    EXPECT_TRUE(in->AtEndOfLine());
    std::u16string description;
    EXPECT_EQ(ErrorOf([&] { in->ReadLine(); }, &description), kErrInputPastEnd);
    EXPECT_NE(description.find(u"in.txt"), std::u16string::npos);
}

TEST_F(TextStreams, UnmappableCharacterIsRefusedAndTheOldFileStays)
{
    Put("#ZmStamp.IDX", "old\r\n");
    // UTF-8 can encode every character, so a refusal needs the narrower code page.
    setenv("PERLINDE_FILE_CODEPAGE", "cp932", 1);
    auto out = fs.CreateTextFile(Path("#ZmStamp.IDX"), true);
    // This line can be encoded, so the stream already holds good text when the next one is
    // refused.
    out->WriteLine(u"Name=承認");
    std::u16string description;
    // U+1F600 has no CP932 code. In UTF-16 it is the pair D83D DE00, and the message names the
    // first unit, U+D83D.
    EXPECT_EQ(ErrorOf([&] { out->WriteLine(u"Password=pass\U0001F600"); }, &description), kErrInvalidCall);
    EXPECT_NE(description.find(u"U+D83D"), std::u16string::npos) << zm::text::ToUtf8(description);
    EXPECT_NE(description.find(u"#ZmStamp.IDX"), std::u16string::npos);
    out.reset();   // given up without Close
    EXPECT_EQ(Bytes("#ZmStamp.IDX"), "old\r\n");
    // Dropping the stream must also clear away whatever it had written beside the target.
    EXPECT_EQ(Entries(), (std::set<std::string>{"#ZmStamp.IDX"}));
}

TEST_F(TextStreams, OldFileStaysUntilClose)
{
    Put("data.txt", "old\r\n");
    auto out = fs.CreateTextFile(Path("data.txt"), true);
    out->WriteLine(u"new");
    // Until Close, other readers of the name still find the complete old content.
    EXPECT_EQ(Bytes("data.txt"), "old\r\n");
    out->Close();
    EXPECT_EQ(Bytes("data.txt"), "new\r\n");
    EXPECT_EQ(Entries(), (std::set<std::string>{"data.txt"}));
}

TEST_F(TextStreams, WriteThatFailsMidwayLeavesTheOldFile)
{
    // Longer than the 4,096 byte limit below, so a target that was truncated or partly overwritten
    // could not compare equal.
    std::string old(10000, 'o');
    Put("#ZmStamp.DAT", old);
    // A child process whose files may not grow beyond 4 KiB: the write fails partway, as on a
    // full disk.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Going over the size limit sends SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error that the stream can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int code = 1;
        try {
            auto out = fs.CreateTextFile(Path("#ZmStamp.DAT"), true);
            // In UTF-8 a line is 13 + 30 + 2 = 45 bytes, so 1000 lines make 45,000 bytes, far over
            // the limit. The error may come from WriteLine or from Close; both are inside the try.
            for (int i = 0; i < 1000; ++i)
                out->WriteLine(u"StampCaption=承認済みの長い行です");
            out->Close();
        } catch (const ComError& e) {
            code = e.Number() == kErrDiskFull ? 0 : 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error raised, 2: another error";
    EXPECT_EQ(Bytes("#ZmStamp.DAT"), old);
    EXPECT_EQ(Entries(), (std::set<std::string>{"#ZmStamp.DAT"}));   // no temporary file left
}

// Permissions do not bind root, so as root the check runs in a child that drops to "nobody".
// Returns the error number the call raised.
HRESULT ErrorAsUnprivileged(const std::filesystem::path& root, const std::function<void()>& call)
{
    // Turns the outcome of the call into a number: that of the ComError, or S_OK if nothing was
    // raised.
    auto raised = [&]() -> HRESULT {
        try {
            call();
        } catch (const ComError& e) {
            return e.Number();
        }
        return S_OK;
    };
    // An ordinary user is already bound by the permissions, so no child is needed.
    if (::geteuid() != 0)
        return raised();
    constexpr uid_t kNobody = 65534;
    // The child must own the files, so that the owner bits set by the test are the ones that apply
    // to it. lchown changes a link itself, not its target.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        EXPECT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0);
    // The iterator lists what is inside the root but not the root itself.
    EXPECT_EQ(::chown(root.c_str(), kNobody, kNobody), 0);
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        // Sent if the identity cannot be dropped, so a child still running as root never reports a
        // result of the call.
        HRESULT hr = E_FAIL;
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)
            hr = raised();
        (void)::write(pipeFds[1], &hr, sizeof hr);
        ::_exit(0);
    }
    // Stays in place if the child ends without writing, and matches no number the tests expect.
    HRESULT hr = E_UNEXPECTED;
    EXPECT_EQ(::read(pipeFds[0], &hr, sizeof hr), static_cast<ssize_t>(sizeof hr));
    ::waitpid(pid, nullptr, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return hr;
}

TEST_F(TextStreams, ReadOnlyFolderRefusesTheWriteAndKeepsTheFile)
{
    Put("data.txt", "old\r\n");
    // Without the write bit, names in the folder can be looked up but not created, replaced or
    // removed.
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(ErrorAsUnprivileged(m_root, [&] { fs.CreateTextFile(Path("data.txt"), true)->Close(); }),
              kErrPermissionDenied);
    EXPECT_EQ(Bytes("data.txt"), "old\r\n");
}

TEST_F(TextStreams, ReadOnlyFileIsNotReplaced)
{
    Put("data.txt", "old\r\n");
    // The folder stays writable here. A rename over the file needs only the folder's permission,
    // so the refusal has to come from the file's own mode.
    std::filesystem::permissions(m_root / "data.txt", std::filesystem::perms::owner_read);
    EXPECT_EQ(ErrorAsUnprivileged(m_root, [&] { fs.CreateTextFile(Path("data.txt"), true)->Close(); }),
              kErrPermissionDenied);
    EXPECT_EQ(Bytes("data.txt"), "old\r\n");
}

TEST_F(TextStreams, AppendCreatesThenAddsLines)
{
    // The first pass creates the file and the second finds it there, so both sides of the create
    // flag are covered.
    for (const char16_t* line : {u"2026.12.18 10:00:00, 山田.PC, *", u"second"}) {
        auto log = fs.OpenTextFile(Path("log.stamp"), IOMode::ForAppending, true);
        log->Write(u"> ");
        log->WriteLine(line);
        log->Close();
    }
    EXPECT_EQ(ReadAllLines(Path("log.stamp")),
              (std::vector<std::u16string>{u"> 2026.12.18 10:00:00, 山田.PC, *", u"> second"}));
}

TEST_F(TextStreams, ConcurrentAppendsKeepEveryLineWhole)
{
    constexpr int kProcesses = 8;
    constexpr int kLines = 200;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                for (int i = 0; i < kLines; ++i) {
                    // Opened and closed for each line, so the processes meet at every open and
                    // every write.
                    auto log = fs.OpenTextFile(Path("shared.log"), IOMode::ForAppending, true);
                    // The 300 characters alone are 900 bytes in UTF-8, long enough for a torn or
                    // mixed write to show.
                    std::u16string line = u"process " + zm::text::FromUtf8(std::to_string(p)) + u" line " +
                                          zm::text::FromUtf8(std::to_string(i)) + u" " + std::u16string(300, u'印');
                    log->WriteLine(line);
                    log->Close();
                }
            } catch (...) {
                code = 1;
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto lines = ReadAllLines(Path("shared.log"));
    // 8 * 200 = 1600 lines; a lost line or a stray line end changes the count.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kProcesses * kLines));
    std::set<std::u16string> distinct;
    for (const auto& line : lines) {
        // The last 301 characters are the space and the 300 repeated characters. With the check of
        // the beginning below, this catches lines cut short or run together.
        ASSERT_EQ(line.substr(line.size() - 301), u" " + std::u16string(300, u'印'));
        ASSERT_EQ(line.rfind(u"process ", 0), 0u);
        distinct.insert(line.substr(0, line.size() - 301));
    }
    EXPECT_EQ(distinct.size(), lines.size());
}

struct OpenErrorCase {
    const char* name;
    // Takes the folder as an argument, because the temporary folder does not exist yet when the
    // cases are listed.
    std::function<void(FileSystemObject&, const std::u16string& folder)> call;
    HRESULT number;
    const char16_t* named;   // a part of the path the description must name
};

void PrintTo(const OpenErrorCase& c, std::ostream* os) { *os << c.name; }

class OpenErrors : public TextStreams, public ::testing::WithParamInterface<OpenErrorCase> {};

TEST_P(OpenErrors, RaiseTheFileSystemNumbersAndNameTheFile)
{
    const OpenErrorCase& c = GetParam();
    // Set up for every case, so each one differs only in its call.
    Put("exists.txt", "x\r\n");
    std::filesystem::create_directory(m_root / "folder");
    std::u16string description;
    EXPECT_EQ(ErrorOf([&] { c.call(fs, Folder()); }, &description), c.number);
    EXPECT_NE(description.find(c.named), std::u16string::npos) << zm::text::ToUtf8(description);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenErrors, ::testing::Values(
    OpenErrorCase{"read_missing_file",
        [](FileSystemObject& fs, const std::u16string& d) { fs.OpenTextFile(d + u"\\missing.txt"); },
        kErrFileNotFound, u"missing.txt"},
    OpenErrorCase{"read_in_missing_folder",
        [](FileSystemObject& fs, const std::u16string& d) { fs.OpenTextFile(d + u"\\nofolder\\a.txt"); },
        kErrPathNotFound, u"nofolder"},
    OpenErrorCase{"create_in_missing_folder",
        [](FileSystemObject& fs, const std::u16string& d) { fs.CreateTextFile(d + u"\\nofolder\\a.txt"); },
        kErrPathNotFound, u"nofolder"},
    OpenErrorCase{"create_without_overwrite",
        [](FileSystemObject& fs, const std::u16string& d) { fs.CreateTextFile(d + u"\\exists.txt", false); },
        kErrFileAlreadyExists, u"exists.txt"},
    OpenErrorCase{"append_without_create",
        [](FileSystemObject& fs, const std::u16string& d) {
            // Without the create flag, appending to a missing file is an error instead of a new
            // file.
            fs.OpenTextFile(d + u"\\new.log", IOMode::ForAppending, false); },
        kErrFileNotFound, u"new.log"},
    OpenErrorCase{"read_a_folder",
        [](FileSystemObject& fs, const std::u16string& d) { fs.OpenTextFile(d + u"\\folder"); },
        kErrPathFileAccess, u"folder"},
    OpenErrorCase{"write_to_read_stream",
        [](FileSystemObject& fs, const std::u16string& d) { fs.OpenTextFile(d + u"\\exists.txt")->WriteLine(u"x"); },
        kErrBadFileMode, u"exists.txt"},
    OpenErrorCase{"read_after_close",
        [](FileSystemObject& fs, const std::u16string& d) {
            // The closed stream still knows its path, so the error can name the file.
            auto s = fs.OpenTextFile(d + u"\\exists.txt"); s->Close(); s->ReadLine(); },
        kErrBadFileNameOrNumber, u"exists.txt"}));

} // namespace
