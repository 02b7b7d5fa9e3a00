/*
 * Checks COM-style streams over memory and over files, the in-memory storage that hands out named
 * streams, and the property bag with its error log. Results are compared as exact bytes and
 * HRESULTs: StreamWriter fills a stream, and BytesOf or StreamReader takes the data back. A stream
 * carries a position that reader and writer both move, so the order of calls decides which bytes
 * are touched. For files and storages, dropping the last pointer is a step of its own: it writes a
 * pending change or frees a stream's name for the next open, which is why tests set pointers to
 * null midway.
 */
#include "platform/ole/stream.h"

#include "platform/ole/ole_errors.h"
#include "platform/ole/property_bag.h"
#include "platform/ole/std_font.h"
#include "platform/ole/storage.h"
#include "platform/ole/stream_reader.h"
#include "platform/text/utf.h"

#include "platform/fso/native_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Gives the whole content wherever the position stands: callers use it straight after writing,
// with the position at the end, and still expect the first byte first. EXPECT is used because the
// ASSERT macros return without a value and so cannot stand in a function that returns one.
ByteArray BytesOf(IStream* s)
{
    ByteArray b;
    EXPECT_EQ(GetStreamBytes(s, b), S_OK);
    return b;
}

TEST(MemoryStream, ReadsWritesAndSeeks)
{
    ComPtr<IStream> s = CreateMemoryStream();
    StreamWriter w(s.Get());
    ASSERT_EQ(w.WriteU32(0x00000300), S_OK);
    ASSERT_EQ(w.WriteU16String(u"Zelmarc"), S_OK);
    // The number goes low byte first in 4 bytes, then seven code units of 2 bytes with neither a
    // count nor a terminator: 18 bytes in all.
    EXPECT_EQ(BytesOf(s.Get()), (ByteArray{0x00, 0x03, 0x00, 0x00, 'Z', 0, 'e', 0, 'l', 0, 'm', 0, 'a', 0, 'r', 0, 'c', 0}));
    std::uint64_t pos = 0;
    // Seeking past the end and writing fills the gap with zeros.
    ASSERT_EQ(s->Seek(2, STREAM_SEEK_END, &pos), S_OK);
    // 18 bytes plus 2. The next byte lands at index 20, so 18 and 19 are the gap and the size
    // becomes 21.
    EXPECT_EQ(pos, 20u);
    ASSERT_EQ(w.WriteU8(7), S_OK);
    EXPECT_EQ(BytesOf(s.Get()).size(), 21u);
    EXPECT_EQ(BytesOf(s.Get())[19], 0);
    // 21 - 22 would be position -1. The refused seek must also leave the caller's variable at its
    // earlier 20.
    EXPECT_EQ(s->Seek(-22, STREAM_SEEK_END, &pos), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(pos, 20u);

    s->Seek(0, STREAM_SEEK_SET, nullptr);
    StreamReader r(s.Get());
    std::uint32_t version = 0;
    std::u16string text;
    ASSERT_EQ(r.ReadU32(version), S_OK);
    // No length is stored with the text, so the caller has to supply the 7 code units.
    ASSERT_EQ(r.ReadU16String(text, 7, 100), S_OK);
    EXPECT_EQ(version, 0x300u);
    EXPECT_EQ(text, u"Zelmarc");
    // A read past the end gives what is there and says so; the reader refuses the short value.
    std::uint32_t v = 0xDEADBEEF;
    s->Seek(-2, STREAM_SEEK_END, nullptr);
    // Two bytes remain and four are needed. The failed call still consumes those two, which is why
    // the direct read below finds nothing.
    EXPECT_EQ(r.ReadU32(v), STG_E_READFAULT);
    // Starts at 99 so that the zero checked below must have been written by Read; reaching the end
    // is reported through this count, not through the HRESULT.
    ULONG n = 99;
    std::uint8_t buffer[8];
    EXPECT_EQ(s->Read(buffer, 8, &n), S_OK);
    EXPECT_EQ(n, 0u);
}

// A clone starts at the position its source has at that moment, here 1, and then moves on its own.
// A write through either one must show up in the other, so the buffer is shared rather than
// copied.
TEST(MemoryStream, ClonesShareTheBytesButNotThePosition)
{
    ComPtr<IStream> s = CreateMemoryStream(ByteArray{1, 2, 3, 4});
    ComPtr<IStream> c;
    s->Seek(1, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(s->Clone(c.Put()), S_OK);
    std::uint8_t b = 0;
    StreamReader(c.Get()).ReadU8(b);
    EXPECT_EQ(b, 2);
    StreamWriter(c.Get()).WriteU8(9);   // at 2, after the clone's read
    StreamReader(s.Get()).ReadU8(b);    // the original still reads from 1
    EXPECT_EQ(b, 2);
    StreamReader(s.Get()).ReadU8(b);
    EXPECT_EQ(b, 9);
    EXPECT_TRUE(s.As<ISequentialStream>());
}

// The length is checked against both the bytes left and the caller's limit before the output is
// resized, so a forged count cannot force a huge allocation. A refused call changes neither the
// output nor the position.
TEST(StreamReader, RefusesLengthsBeyondTheStreamBeforeAllocating)
{
    ComPtr<IStream> s = CreateMemoryStream(ByteArray(10, 0));
    StreamReader r(s.Get());
    ByteArray out{1};
    EXPECT_EQ(r.ReadVector(out, 11, 1000), STG_E_READFAULT);
    // The limit lets this length of about 4 GiB through, so it is the 10 bytes of the stream that
    // must stop it.
    EXPECT_EQ(r.ReadVector(out, 0xFFFFFFFFull, 0xFFFFFFFFFFull), STG_E_READFAULT);
    EXPECT_EQ(r.ReadVector(out, 10, 9), STG_E_READFAULT);   // above the caller's limit
    EXPECT_EQ(out, ByteArray{1});
    // Both bounds are inclusive: 10 bytes pass with 10 left and a limit of 10. This also needs the
    // position to be still at 0 after the three refusals.
    ASSERT_EQ(r.ReadVector(out, 10, 10), S_OK);
    EXPECT_EQ(out.size(), 10u);
}

// Gives each test a folder of its own on disk, so that the number of files in it shows whether a
// save left something behind.
class FileStreams : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes with its contents.
        m_dir = std::filesystem::temp_directory_path() / ("zm_ole_streams_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::u16string Path(const std::string& name) const { return zm::text::FromUtf8((m_dir / name).string()); }
    std::string Contents(const std::string& name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t FilesInFolder() const
    {
        // Counts the direct entries of the folder, hidden ones included; the empty braces make the
        // end iterator.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_dir), {}));
    }
    std::filesystem::path m_dir;
};

TEST_F(FileStreams, ANewFileAppearsWholeAtCommit)
{
    // The temporary ofstream closes at the end of the statement, so the old text is on disk before
    // the stream is created.
    std::ofstream(m_dir / "state.bin") << "old";
    ComPtr<IStream> s;
    ASSERT_EQ(CreateFileStream(Path("state.bin"), STGM_WRITE | STGM_CREATE, s), S_OK);
    StreamWriter(s.Get()).WriteBytes("new contents", 12);
    EXPECT_EQ(Contents("state.bin"), "old");   // nothing half-written meanwhile
    ASSERT_EQ(s->Commit(0), S_OK);
    EXPECT_EQ(Contents("state.bin"), "new contents");
    StreamWriter(s.Get()).WriteBytes("!", 1);
    s = nullptr;   // released with a change pending: written, not lost
    EXPECT_EQ(Contents("state.bin"), "new contents!");
    EXPECT_EQ(FilesInFolder(), 1u);   // no temporary file left behind
}

// Saving replaces the file by a new one: it must not make a shared file private.
TEST_F(FileStreams, ACommitKeepsTheFilesPermissions)
{
    std::ofstream(m_dir / "shared.bin") << "old";
    // Set explicitly, so the expected value does not depend on the umask of the process running
    // the tests.
    const auto perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                       std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    std::filesystem::permissions(m_dir / "shared.bin", perms);
    ComPtr<IStream> s;
    ASSERT_EQ(CreateFileStream(Path("shared.bin"), STGM_WRITE | STGM_CREATE, s), S_OK);
    StreamWriter(s.Get()).WriteBytes("new", 3);
    ASSERT_EQ(s->Commit(0), S_OK);
    EXPECT_EQ(Contents("shared.bin"), "new");
    EXPECT_EQ(std::filesystem::status(m_dir / "shared.bin").permissions(), perms);
}

TEST_F(FileStreams, TakeAPathInTheSystemsFormAndReportReadFailures)
{
    std::ofstream(m_dir / "in.bin") << "abc";
    ComPtr<IStream> s;
    ASSERT_EQ(CreateFileStream(zm::fso::SystemPath((m_dir / "in.bin").string()), STGM_READ, s), S_OK);
    EXPECT_EQ(BytesOf(s.Get()), (ByteArray{'a', 'b', 'c'}));
    // Stats as an empty file, fails when read: a failure, never an empty stream.
    EXPECT_EQ(CreateFileStream(u"/proc/self/mem", STGM_READ, s), STG_E_READFAULT);
    // The pointer still held the stream on in.bin before the failed call, so failure has to clear
    // it rather than leave the old stream in place.
    EXPECT_FALSE(s);
}

TEST_F(FileStreams, RevertDropsWhatWasNotCommitted)
{
    std::ofstream(m_dir / "keep.bin") << "kept";
    ComPtr<IStream> s;
    // Without STGM_CREATE the existing content is kept, and the seek to the end makes the write an
    // append.
    ASSERT_EQ(CreateFileStream(Path("keep.bin"), STGM_READWRITE, s), S_OK);
    s->Seek(0, STREAM_SEEK_END, nullptr);
    StreamWriter(s.Get()).WriteBytes("xx", 2);
    // Release alone would save the two bytes, as the commit test shows. Revert has to discard the
    // pending change so that the release has nothing to write.
    s->Revert();
    s = nullptr;
    EXPECT_EQ(Contents("keep.bin"), "kept");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileStreams, ReadsExistingFilesAndReportsWhatIsWrong)
{
    std::ofstream(m_dir / "in.bin") << "abc";
    ComPtr<IStream> s;
    ASSERT_EQ(CreateFileStream(Path("in.bin"), STGM_READ, s), S_OK);
    EXPECT_EQ(BytesOf(s.Get()), (ByteArray{'a', 'b', 'c'}));
    ULONG n = 0;
    EXPECT_EQ(s->Write("z", 1, &n), STG_E_ACCESSDENIED);
    EXPECT_EQ(CreateFileStream(Path("missing.bin"), STGM_READ, s), STG_E_FILENOTFOUND);
    EXPECT_FALSE(s);
    // STGM_CREATE makes the file but not the folders above it.
    EXPECT_EQ(CreateFileStream(Path("no/such/folder.bin"), STGM_WRITE | STGM_CREATE, s), STG_E_FILENOTFOUND);
    EXPECT_EQ(CreateFileStream(Path(""), STGM_READ, s), STG_E_ACCESSDENIED);   // the folder itself
    EXPECT_EQ(CreateFileStream(u"", STGM_READ, s), STG_E_INVALIDNAME);
    // Creating needs write access, so this pair of flags is refused although the file exists.
    EXPECT_EQ(CreateFileStream(Path("in.bin"), STGM_READ | STGM_CREATE, s), STG_E_INVALIDFLAG);
}

TEST(MemoryStorage, HoldsTheContentsStreamAndOpensItExclusively)
{
    ComPtr<IStorage> storage = CreateMemoryStorage();
    const std::uint32_t create = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
    const std::uint32_t read = STGM_READ | STGM_SHARE_EXCLUSIVE;
    ComPtr<IStream> s, again;
    ASSERT_EQ(storage->CreateStream(u"Contents", create, s.Put()), S_OK);
    StreamWriter(s.Get()).WriteU32(0x300);
    // A stream stays locked while a pointer to it lives, even for a reader.
    EXPECT_EQ(storage->OpenStream(u"Contents", read, again.Put()), STG_E_ACCESSDENIED);
    // Without STGM_CREATE an existing name is refused as existing, and this is reported ahead of
    // the stream being open.
    EXPECT_EQ(storage->CreateStream(u"Contents", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, again.Put()),
              STG_E_FILEALREADYEXISTS);
    // Ends the exclusive use. The bytes written before it are found by the next open although
    // Commit was not called.
    s = nullptr;
    ASSERT_EQ(storage->OpenStream(u"Contents", read, again.Put()), S_OK);
    EXPECT_EQ(BytesOf(again.Get()), (ByteArray{0, 3, 0, 0}));
    ULONG n = 0;
    EXPECT_EQ(again->Write("x", 1, &n), STG_E_ACCESSDENIED);
    again = nullptr;
    // Replacing with STGM_CREATE empties it.
    ASSERT_EQ(storage->CreateStream(u"Contents", create, s.Put()), S_OK);
    EXPECT_TRUE(BytesOf(s.Get()).empty());
    s = nullptr;
    std::vector<STATSTG> elements;
    storage->EnumElements(elements);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].name, u"Contents");
    EXPECT_EQ(storage->OpenStream(u"Other", read, s.Put()), STG_E_FILENOTFOUND);
    EXPECT_EQ(storage->OpenStream(u"Contents", STGM_READ, s.Put()), STG_E_INVALIDFLAG);   // not exclusive
    EXPECT_EQ(storage->CreateStream(u"a/b", create, s.Put()), STG_E_INVALIDNAME);
    // Stream names hold at most 31 code units, so 32 is the shortest length that must fail.
    EXPECT_EQ(storage->CreateStream(std::u16string(32, u'x'), create, s.Put()), STG_E_INVALIDNAME);
    EXPECT_EQ(storage->DestroyElement(u"Contents"), S_OK);
    EXPECT_EQ(storage->DestroyElement(u"Contents"), STG_E_FILENOTFOUND);
}

// The storage pointer is gone at the end of the block, so the stream must itself keep alive
// whatever its write and its final release still touch.
TEST(MemoryStorage, AStreamMayOutliveItsStorage)
{
    ComPtr<IStream> s;
    {
        ComPtr<IStorage> storage = CreateMemoryStorage();
        storage->CreateStream(u"Contents", STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, s.Put());
    }
    EXPECT_EQ(StreamWriter(s.Get()).WriteU32(1), S_OK);
    s = nullptr;
}

TEST(PropertyBag, ReadsConvertToTheTypeAskedForAndLogMisses)
{
    ComPtr<PropertyBag> bag = CreatePropertyBag();
    ComPtr<ErrorLog> log = CreateErrorLog();
    // CY counts ten-thousandths, so 160000 is a size of 16.
    ASSERT_EQ(bag->Write(u"StampDateFontSize", Variant(CY{160000})), S_OK);
    ASSERT_EQ(bag->Write(u"StampDateFontBold", Variant(std::int32_t(-1))), S_OK);
    ASSERT_EQ(bag->Write(u"StampName", Variant(u"Corvane")), S_OK);
    ComPtr<IFont> font = CreateStdFont();
    ASSERT_EQ(bag->Write(u"WatermarkFont", Variant(ComPtr<IUnknown>(font))), S_OK);

    // The type the variant holds on entry is the type Read converts to: the stored integer -1
    // comes back as VARIANT_TRUE. The name is given in other letter case on purpose, since lookup
    // ignores case.
    Variant bold(false);   // read as Boolean
    ASSERT_EQ(bag->Read(u"stampdatefontbold", &bold, log.Get()), S_OK);
    EXPECT_EQ(bold.vt(), VT_BOOL);
    EXPECT_EQ(bold.boolVal(), VARIANT_TRUE);
    Variant size(CY{});
    ASSERT_EQ(bag->Read(u"StampDateFontSize", &size, log.Get()), S_OK);
    EXPECT_EQ(size.cyVal(), CY{160000});
    // An empty variant asks for no type, so the value comes back as it was stored.
    Variant object;
    ASSERT_EQ(bag->Read(u"WatermarkFont", &object, log.Get()), S_OK);
    EXPECT_EQ(object.punkVal().Get(), static_cast<IUnknown*>(font.Get()));   // kept by reference

    // The 7 stands for a caller's default: a missing name must leave it in place, so that defaults
    // can be set before reading.
    Variant missing(std::int16_t(7));
    EXPECT_EQ(bag->Read(u"StampNameFontSize", &missing, log.Get()), E_INVALIDARG);
    EXPECT_EQ(missing.iVal(), 7);
    Variant number(std::int32_t(0));
    EXPECT_EQ(bag->Read(u"StampName", &number, log.Get()), DISP_E_TYPEMISMATCH);
    // Both failures are logged in call order, while the three successful reads before them add
    // nothing.
    ASSERT_EQ(log->Errors().size(), 2u);
    EXPECT_EQ(log->Errors()[0].propertyName, u"StampNameFontSize");
    EXPECT_EQ(log->Errors()[0].info.scode, E_INVALIDARG);
    EXPECT_EQ(log->Errors()[1].info.scode, DISP_E_TYPEMISMATCH);

    // Writing a name again in other letter case replaces the value and keeps the order.
    bag->Write(u"STAMPNAME", Variant(u"Other"));
    ASSERT_EQ(bag->Values().size(), 4u);
    // Third of the four names written. The spelling of the first write stays and the value alone
    // changes.
    EXPECT_EQ(bag->Values()[2].name, u"StampName");
    EXPECT_EQ(bag->Values()[2].value.bstrVal(), u"Other");
    EXPECT_EQ(bag->Read(u"x", nullptr, nullptr), E_POINTER);
}

} // namespace
