#include "platform/fso/whole_file_reader.h"
#include "platform/text/utf.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

using zm::fso::ErrnoOf;
using zm::fso::ReadWholeFile;

namespace {

class WholeFile : public TempFolder {
public:
    using TempFolder::Native;
    using TempFolder::Put;
};

struct ReaderCase {
    const char* name;
    std::function<std::string(WholeFile&)> make;   // answers the native path to read
    std::size_t maxBytes;
    int error;
    std::string bytes;
};
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class WholeFileCases : public WholeFile, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(WholeFileCases, ReadsRegularFilesOnlyAndWithinTheBound)
{
    std::string path = GetParam().make(*this);
    std::string bytes = "unchanged";
    const ComResult r = ReadWholeFile(path, GetParam().maxBytes, bytes);
    EXPECT_EQ(ErrnoOf(r.hr), GetParam().error);
    EXPECT_EQ(bytes, GetParam().error == 0 ? GetParam().bytes : "unchanged");
    // A failure tells the user which file it was.
    if (GetParam().error != 0) {
        EXPECT_NE(r.description.find(zm::text::FromUtf8(path)), std::u16string::npos) << zm::text::ToUtf8(r.description);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WholeFileCases, ::testing::Values(
    ReaderCase{"Regular", [](WholeFile& f) { f.Put("a.txt", "abc"); return f.Native("a.txt"); }, 3, 0, "abc"},
    ReaderCase{"Empty", [](WholeFile& f) { f.Put("e.txt", ""); return f.Native("e.txt"); }, 3, 0, ""},
    ReaderCase{"OneByteTooLarge", [](WholeFile& f) { f.Put("a.txt", "abcd"); return f.Native("a.txt"); }, 3, EFBIG, ""},
    ReaderCase{"Missing", [](WholeFile& f) { return f.Native("none.txt"); }, 3, ENOENT, ""},
    ReaderCase{"Folder", [](WholeFile& f) { return f.Native(""); }, 3, EISDIR, ""},
    // Neither may hang the reader or grow it without end.
    ReaderCase{"Fifo", [](WholeFile& f) { ::mkfifo(f.Native("fifo").c_str(), 0600); return f.Native("fifo"); },
               1 << 20, ENODEV, ""},
    ReaderCase{"LinkToEndlessDevice", [](WholeFile& f) {
                   std::filesystem::create_symlink("/dev/zero", f.Native("zero"));
                   return f.Native("zero");
               }, 1 << 20, ENODEV, ""},
    // A file that stats as empty but fails to read: the failure is reported, not an empty file.
    ReaderCase{"ReadFailure", [](WholeFile&) { return std::string("/proc/self/mem"); }, 1 << 20, EIO, ""}));

TEST_F(WholeFile, FillsByteVectorsAsStrings)
{
    Put("b.bin", std::string("\0\1\2", 3));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(Native("b.bin"), 16, bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 2}));
}

// Callers answer with their own codes by the errno; a status from elsewhere must not pass
// for "not found" or for a success.
TEST(ErrnoStatus, KeepsTheErrnoAndNothingElse)
{
    for (int e : {ENOENT, EACCES, EISDIR, ENODEV, EFBIG, ENOSPC, EIO})
        EXPECT_EQ(ErrnoOf(zm::fso::ErrnoStatus(e)), e);
    EXPECT_EQ(ErrnoOf(S_OK), 0);
    EXPECT_EQ(ErrnoOf(E_FAIL), EIO);
    EXPECT_EQ(ErrnoOf(MakeHresult(0x80070002)), EIO);   // a system "file not found" is not our ENOENT
}

} // namespace
