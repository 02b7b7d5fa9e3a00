/*
 * Exercises a file system object on a real temporary folder: path translation, existence checks,
 * folder creation, temporary names and deletion by pattern. Tests lay out files with Put or
 * std::filesystem, call the object with UTF-16 paths, then compare the folder's entries or the
 * error number that ErrorOf hands back. Two tests fork children, because the names already handed
 * out are state of the process; those children report only through their exit codes.
 */
#include "platform/fso/file_error.h"
#include "platform/fso/file_system_object.h"
#include "temp_folder.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace zm::fso;

namespace {

using zmtest::ErrorOf;

class FileSystem : public TempFolder {
protected:
    FileSystemObject fs;

};

TEST(NativePaths, BackslashesBecomeSlashesAndBack)
{
    // The input mixes both separators: slashes already there must survive while the backslashes
    // turn into slashes.
    EXPECT_EQ(NativePath(u"/home/u/.config\\Zelmarc\\Perlinde\\#ZmStamp.USR"),
              "/home/u/.config/Zelmarc/Perlinde/#ZmStamp.USR");
    // The leading slash becomes a backslash too, and no drive letter is put in front.
    EXPECT_EQ(SystemPath("/tmp/承認/a.png"), u"\\tmp\\承認\\a.png");
    EXPECT_EQ(NativePath(SystemPath("/tmp/承認/a.png")), "/tmp/承認/a.png");
}

TEST_F(FileSystem, FoldersAndFilesAreTold)
{
    Put("file.txt", "x");
    std::filesystem::create_directory(m_root / "folder");
    std::filesystem::create_symlink(m_root / "file.txt", m_root / "link.txt");
    EXPECT_TRUE(fs.FileExists(Path("file.txt")));
    // A link is judged by its target, so a link to a regular file counts as a file.
    EXPECT_TRUE(fs.FileExists(Path("link.txt")));
    EXPECT_FALSE(fs.FileExists(Path("folder")));
    EXPECT_FALSE(fs.FileExists(Path("missing")));
    // An empty path answers false instead of raising an error.
    EXPECT_FALSE(fs.FileExists(u""));
    EXPECT_TRUE(fs.FolderExists(Path("folder")));
    // A trailing separator does not change the answer.
    EXPECT_TRUE(fs.FolderExists(Path("folder") + u"\\"));
    EXPECT_FALSE(fs.FolderExists(Path("file.txt")));
    EXPECT_FALSE(fs.FolderExists(u""));
}

TEST_F(FileSystem, CreateFolderMakesOneLevel)
{
    fs.CreateFolder(Path("Zelmarc"));
    fs.CreateFolder(Path("Zelmarc") + u"\\Perlinde");
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "Zelmarc" / "Perlinde"));
    EXPECT_EQ(ErrorOf([&] { fs.CreateFolder(Path("Zelmarc")); }), kErrFileAlreadyExists);
    // The parent "a" does not exist, and one call must not make both levels.
    EXPECT_EQ(ErrorOf([&] { fs.CreateFolder(Path("a") + u"\\b"); }), kErrPathNotFound);
}

TEST_F(FileSystem, TempNamesHaveTheWindowsFormAndNeverRepeat)
{
    // regex_match covers the whole name. Five hexadecimal digits give 16^5 = 1,048,576 names, the
    // 1 << 20 used in the next test.
    const std::regex form("rad[0-9A-F]{5}\\.tmp");
    std::set<std::u16string> names;
    // Independent random draws would give about 3000 * 3000 / 2 / 1,048,576, roughly 4 repeats, so
    // passing takes more than luck.
    for (int i = 0; i < 3000; ++i) {
        std::u16string name = fs.GetTempName();
        ASSERT_TRUE(std::regex_match(zm::text::ToUtf8(name), form)) << zm::text::ToUtf8(name);
        ASSERT_TRUE(names.insert(name).second) << "repeated " << zm::text::ToUtf8(name);
    }
    EXPECT_TRUE(Entries().empty());   // the plain form creates nothing
}

// Every name of the space comes once, then the call fails: it neither repeats a name nor
// waits for ever for a new one. Run in a child, which uses its process's names up.
TEST_F(FileSystem, TempNamesRunOutWithAnErrorInsteadOfLoopingForEver)
{
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves by _exit, so it neither runs the inherited fixture's destructors nor goes
    // on with the remaining tests.
    if (pid == 0) {
        std::vector<bool> seen(1u << 20);
        try {
            // The bound is inclusive: one call more than there are names, so the last call has to
            // raise the error.
            for (std::uint32_t i = 0; i <= (1u << 20); ++i) {
                // Skips "rad" and reads the five digits: "rad0001F.tmp" gives "0001F", which is
                // 31.
                unsigned value = std::stoul(zm::text::ToUtf8(fs.GetTempName().substr(3, 5)), nullptr, 16);
                if (seen[value])
                    ::_exit(1);
                seen[value] = true;
            }
            ::_exit(2);   // more names than the space holds
        } catch (const ComError& e) {
            ::_exit(e.Number() == kErrFileAlreadyExists ? 0 : 3);
        } catch (...) {
            ::_exit(4);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // 0 means every name came once and then the expected error; 1 a repeat, 2 no error, 3 another
    // error number, 4 another exception.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileSystem, TempNamesClaimedInAFolderAreUniqueAcrossProcesses)
{
    constexpr int kProcesses = 6;
    constexpr int kNames = 150;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // Every child starts with a copy of the same object, so memory within one process cannot
        // keep their names apart; the files claimed in the shared folder must.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                for (int i = 0; i < kNames; ++i) {
                    std::u16string name = fs.GetTempName(Folder());
                    // Made into a derived name, as the stamp pictures are.
                    Put("%ZmStamp." + zm::text::ToUtf8(name.substr(0, 8)) + "." + std::to_string(p) + ".png", "");
                }
            } catch (...) {
                code = 1;
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    // All children must have ended before the folder is listed, or the counts would be short.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The derived names carry the process number, so two processes given the same temporary name
    // would make two files but only one stem.
    std::set<std::string> stems;
    int claims = 0;
    for (const std::string& name : Entries()) {
        // "%ZmStamp." is 9 characters long, and the 8 after it are "rad" and the five digits.
        if (name.rfind("%ZmStamp.", 0) == 0)
            stems.insert(name.substr(9, 8));
        else
            ++claims;
    }
    // The claimed files are still there beside the derived ones: 6 * 150 = 900 of each.
    EXPECT_EQ(claims, kProcesses * kNames);
    EXPECT_EQ(stems.size(), static_cast<std::size_t>(kProcesses * kNames));
}

TEST_F(FileSystem, ClaimedTempNameIsAnEmptyFileOfTheFolder)
{
    std::u16string name = fs.GetTempName(Folder());
    EXPECT_EQ(Entries(), (std::set<std::string>{zm::text::ToUtf8(name)}));
    EXPECT_EQ(Bytes(zm::text::ToUtf8(name)), "");
    EXPECT_EQ(ErrorOf([&] { fs.GetTempName(Path("missing")); }), kErrPathNotFound);
}

struct DeleteCase {
    const char* name;
    std::string pattern;               // name part of what DeleteFile is given
    std::set<std::string> remaining;
};

// GoogleTest finds this by argument lookup and shows the case's name instead of its raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteByPattern : public FileSystem, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteByPattern, DeletesOnlyTheMatchingFilesOfTheFolder)
{
    // Near misses for the patterns: another character in place of the dot, text before the prefix,
    // and brackets and a star as plain characters of a name.
    for (const char* name : {"%ZmStamp.radA1B2C.PNG", "%ZmStamp.[ab].bmp", "%ZmStamp.*x", "%ZmStampX.png",
                             "a%ZmStamp.png", "[%ZmStamp.png]", "other.txt", ".~hidden"})
        Put(name, "x");
    // Its name fits "%ZmStamp.*", yet it must stay in every case, as only files are deleted.
    std::filesystem::create_directory(m_root / "%ZmStamp.folder");
    fs.DeleteFile(Folder() + u"\\" + zm::text::FromUtf8(GetParam().pattern));
    EXPECT_EQ(Entries(), GetParam().remaining);
}

// Only * and ? are wildcards. Read as a character class, "[ab]" would miss the file named
// "%ZmStamp.[ab].bmp", which must go. The ? stands for one character, so "%ZmStamp?.png" takes
// "%ZmStampX.png" but not "%ZmStamp.radA1B2C.PNG".
INSTANTIATE_TEST_SUITE_P(Patterns, DeleteByPattern, ::testing::Values(
    DeleteCase{"prefix", "%ZmStamp.*",
               {"%ZmStampX.png", "a%ZmStamp.png", "[%ZmStamp.png]", "other.txt", ".~hidden", "%ZmStamp.folder"}},
    DeleteCase{"bracket_is_literal", "%ZmStamp.[ab].*",
               {"%ZmStamp.radA1B2C.PNG", "%ZmStamp.*x", "%ZmStampX.png", "a%ZmStamp.png", "[%ZmStamp.png]",
                "other.txt", ".~hidden", "%ZmStamp.folder"}},
    DeleteCase{"question_mark", "%ZmStamp?.png",
               {"%ZmStamp.radA1B2C.PNG", "%ZmStamp.[ab].bmp", "%ZmStamp.*x", "a%ZmStamp.png", "[%ZmStamp.png]",
                "other.txt", ".~hidden", "%ZmStamp.folder"}},
    DeleteCase{"single_file", "other.txt",
               {"%ZmStamp.radA1B2C.PNG", "%ZmStamp.[ab].bmp", "%ZmStamp.*x", "%ZmStampX.png", "a%ZmStamp.png",
                "[%ZmStamp.png]", ".~hidden", "%ZmStamp.folder"}}));

TEST_F(FileSystem, DeleteWithNothingToDeleteIsFileNotFound)
{
    Put("other.txt", "x");
    std::filesystem::create_directory(m_root / "%ZmStamp.folder");
    // The matching folder does not count as a match, so this is the same error as for no match at
    // all.
    EXPECT_EQ(ErrorOf([&] { fs.DeleteFile(Folder() + u"\\%ZmStamp.*"); }), kErrFileNotFound);
    EXPECT_EQ(ErrorOf([&] { fs.DeleteFile(Folder() + u"\\missing.txt"); }), kErrFileNotFound);
    EXPECT_EQ(ErrorOf([&] { fs.DeleteFile(Folder() + u"\\%ZmStamp.folder"); }), kErrFileNotFound);
    // A missing folder is told apart from a pattern that matches nothing.
    EXPECT_EQ(ErrorOf([&] { fs.DeleteFile(Path("nofolder") + u"\\%ZmStamp.*"); }), kErrPathNotFound);
    EXPECT_EQ(Entries(), (std::set<std::string>{"other.txt", "%ZmStamp.folder"}));
}

} // namespace
