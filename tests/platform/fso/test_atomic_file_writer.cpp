#include "platform/fso/atomic_file_writer.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>

using zm::fso::AtomicFileWriter;
using zm::fso::ErrnoOf;

namespace {

class AtomicWriter : public TempFolder {};

// Callers answer with their own codes by the errno in the status; the user reads which file.
struct OpenCase {
    const char* name;
    const char* target;
    int error;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class AtomicWriterOpen : public AtomicWriter, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(AtomicWriterOpen, AFailureKeepsTheErrnoAndNamesTheTarget)
{
    Put("file", "x");
    const std::string target = Native(GetParam().target);
    AtomicFileWriter writer;
    const ComResult r = writer.Open(target);
    EXPECT_EQ(ErrnoOf(r.hr), GetParam().error);
    EXPECT_NE(r.description.find(zm::text::FromUtf8(target)), std::u16string::npos) << zm::text::ToUtf8(r.description);
    EXPECT_FALSE(writer.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Targets, AtomicWriterOpen, ::testing::Values(
    OpenCase{"MissingFolder", "none/out.txt", ENOENT},
    OpenCase{"FolderIsAFile", "file/out.txt", ENOTDIR}));

TEST_F(AtomicWriter, ACommitReplacesTheFileWhole)
{
    Put("out.txt", "old");
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(Native("out.txt")));
    ASSERT_TRUE(writer.Write("new"));
    EXPECT_EQ(Bytes("out.txt"), "old");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(Bytes("out.txt"), "new");
    // Nothing is open any more: a second commit is refused, not a success.
    EXPECT_EQ(ErrnoOf(writer.Commit().hr), EBADF);
}

} // namespace
