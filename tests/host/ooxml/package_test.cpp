/*
 * Exercises reading and saving of OOXML packages against real zip files in temporary folders,
 * mostly by changing a part, saving, and opening the file again. Archives are built and inspected
 * with libzip or by hand, so that the package code is not checked only against itself. Save
 * failures are provoked by subclasses of SaveSteps, which replace single system steps or kill the
 * process halfway. Damaged or oversized archives must give a PackageError with a telling message
 * and leave the file's bytes alone. The document opener is tested on top of this, with files whose
 * extension does not fit their content.
 */
#include "host/object_model/host_application.h"
#include "host/ooxml/document_kind.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "host/ooxml/opc_package.h"
#include "host/ooxml/package_error.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"
#include "tests/host/ooxml/temp_folder.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <tuple>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zm::ooxml;
using zm::ooxml::test::TempFolder;

namespace {

// One zip entry as recorded in the archive. The compressed bytes and the time are kept beside the
// checksum because an entry that was packed again could have the same crc and still differ in
// those.
struct RawEntry {
    std::string name;
    std::uint64_t compSize;
    std::uint32_t crc;
    std::uint16_t method;
    std::string compressed;
    time_t mtime;
};

// The stored (compressed) bytes of every entry, as the zip file holds them.
std::vector<RawEntry> RawEntries(const std::filesystem::path& path)
{
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    EXPECT_NE(za, nullptr);
    std::vector<RawEntry> out;
    for (zip_int64_t i = 0; za && i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        // ZIP_FL_COMPRESSED makes libzip hand out the bytes without inflating them, so the buffer
        // is sized by comp_size and not by the expanded size.
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
        std::string data(st.comp_size, '\0');
        zip_fread(f, data.data(), st.comp_size);
        zip_fclose(f);
        out.push_back({st.name, st.comp_size, st.crc, st.comp_method, data, st.mtime});
    }
    // Discarding closes the archive without writing anything, so looking at a file cannot alter
    // it.
    if (za)
        zip_discard(za);
    return out;
}

// Writes a new archive with the entries in the given order, replacing a file already there. libzip
// borrows the data and reads it only in zip_close, so the entries must stay alive until then; the
// loop binds references to the caller's strings for that reason.
void MakeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        zip_file_add(za, name.c_str(), s, 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// The smallest content types part these tests need: a default for xml and nothing else. A package
// without such a part is refused, so archives meant to open carry it.
const std::string kTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>)";

class Fixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(Fixtures, UnchangedPartsKeepTheirCompressedBytes)
{
    TempFolder tmp;
    auto path = tmp.Copy(GetParam());
    auto before = RawEntries(path);
    {
        OpcPackage pkg(path);
        // The length is given because the data starts with a zero byte; built from the bare
        // literal, the string would be empty.
        pkg.WritePart("perlinde/extra.bin", std::string("\x00\x01\x02", 3));
        pkg.Save();
    }
    auto after = RawEntries(path);
    // The added part goes to the end, so entry i of the new archive can be compared with entry i
    // of the old one.
    ASSERT_EQ(after.size(), before.size() + 1);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].method, before[i].method) << before[i].name;
        EXPECT_EQ(after[i].crc, before[i].crc) << before[i].name;
        EXPECT_EQ(after[i].compressed, before[i].compressed) << before[i].name;
        EXPECT_EQ(after[i].mtime, before[i].mtime) << before[i].name;
    }
    OpcPackage again(path);
    EXPECT_EQ(again.ReadPart("perlinde/extra.bin"), std::string("\x00\x01\x02", 3));
}

// Changes the main part through XmlToChange, whose document is written back by Save, and then
// compares the element names of the saved part with those of the untouched fixture. Xml serves for
// the reading side.
TEST_P(Fixtures, AChangedXmlPartKeepsItsUnknownMarkup)
{
    TempFolder tmp;
    auto path = tmp.Copy(GetParam());
    std::string mainType;
    std::string main;
    {
        OpcPackage pkg(path);
        main = pkg.MainPart("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
        ASSERT_FALSE(main.empty());
        auto& doc = pkg.XmlToChange(main);
        // A namespace declaration that nothing uses is a change that leaves the elements as they
        // were, so any difference in the element lists comes from the save.
        doc.document_element().append_attribute("xmlns:zz") = "urn:perlinde:test";
        pkg.Save();
    }
    OpcPackage pkg(path);
    const auto& doc = pkg.Xml(main);
    EXPECT_STREQ(doc.document_element().attribute("xmlns:zz").value(), "urn:perlinde:test");
    // Every element of the original is still there, in order.
    OpcPackage original(std::filesystem::path(ZM_OFFICE_DATA) / GetParam());
    std::vector<std::string> a, b;
    for (auto n : original.Xml(main).select_nodes("//*"))
        a.push_back(n.node().name());
    for (auto n : doc.select_nodes("//*"))
        b.push_back(n.node().name());
    EXPECT_EQ(a, b);
}

// The package writes its archives itself; a general zip library given the same changes, at
// the package's compression level (zlib's normal 6), writes every entry with the same bytes
// (expanded and compressed) in the same order.
TEST_P(Fixtures, EveryEntryHoldsWhatAGeneralZipLibraryWrites)
{
    TempFolder tmp;
    auto ours = tmp.Copy(GetParam(), std::string("ours-") + GetParam());
    auto reference = tmp.Copy(GetParam(), std::string("reference-") + GetParam());
    std::string main;
    std::string markup = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>";
    // Two thousand numbered paragraphs give the compressor a long, repetitive input with non-ASCII
    // text, while the picture below is a PNG, which is compressed already.
    for (int i = 0; i < 2000; ++i)
        markup += "<p n=\"" + std::to_string(i) + "\">印鑑 stamp</p>";
    markup += "</x>";
    std::string picture = TempFolder::Bytes(std::filesystem::path(ZM_OFFICE_DATA) / "seal-96.png");
    // The name has a non-ASCII letter, so the entry must be marked as UTF-8. The reference archive
    // asks for that with ZIP_FL_ENC_UTF_8.
    const std::string added = "perlinde/media/ß.png";
    {
        OpcPackage pkg(ours);
        main = pkg.MainPart("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
        pkg.WritePart(main, markup);
        pkg.WritePart(added, picture);
        pkg.Save();
    }
    int err = 0;
    zip_t* za = zip_open(reference.c_str(), 0, &err);
    ASSERT_NE(za, nullptr);
    // A name that is not found gives -1, which the cast turns into an index out of range; the
    // replace then fails and the assertion stops the test.
    zip_int64_t at = zip_name_locate(za, main.c_str(), 0);
    ASSERT_EQ(zip_file_replace(za, static_cast<zip_uint64_t>(at), zip_source_buffer(za, markup.data(), markup.size(), 0), 0), 0);
    zip_set_file_compression(za, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 6);
    at = zip_file_add(za, added.c_str(), zip_source_buffer(za, picture.data(), picture.size(), 0), ZIP_FL_ENC_UTF_8);
    zip_set_file_compression(za, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 6);
    // The library keeps its own default level for a replaced entry whatever it is told, so
    // the new main part's bytes at the package's level come from a copy of it added at the end.
    const std::string mainCopy = "perlinde/main-copy.xml";
    at = zip_file_add(za, mainCopy.c_str(), zip_source_buffer(za, markup.data(), markup.size(), 0), 0);
    zip_set_file_compression(za, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 6);
    ASSERT_EQ(zip_close(za), 0);

    auto a = RawEntries(ours), b = RawEntries(reference);
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(b.back().name, mainCopy);
    const std::string mainCompressed = b.back().compressed;
    // The copy has served its purpose and has no counterpart in the package's own archive, so it
    // goes before the counts are compared.
    b.pop_back();
    ASSERT_EQ(a.size(), b.size());
    OpcPackage mine(ours), theirs(reference);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].method, b[i].method) << a[i].name;
        EXPECT_EQ(a[i].crc, b[i].crc) << a[i].name;
        // The main part is compared with the bytes of the copy, the other entries with the entry
        // at the same index.
        EXPECT_EQ(a[i].compressed, a[i].name == main ? mainCompressed : b[i].compressed) << a[i].name;
        EXPECT_EQ(mine.ReadPart(a[i].name), theirs.ReadPart(b[i].name)) << a[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Office, Fixtures,
                         ::testing::Values("memo.docx", "report.docx", "expense.xlsx", "expense-lo.xlsx", "slides.pptx"));

// Fails one step of the save; the write step fails as a full disk does, after some bytes.
class FailingSteps : public SaveSteps {
public:
    // The step to fail is fixed for the object's life. The overrides return an errno value, or 0
    // for success, and pass on to SaveSteps when another step was chosen.
    explicit FailingSteps(Step failAt) : m_failAt(failAt) {}
    int CreateTemp(const std::string& pattern, std::string& path, int& fd) override
    {
        // Fails before the real step runs, so no temporary file comes into being and path and fd
        // stay untouched.
        if (m_failAt == Step::CreateTemp)
            return EACCES;
        int rc = SaveSteps::CreateTemp(pattern, path, fd);
        tempPath = path;
        return rc;
    }
    int Write(int fd, const void* data, std::size_t size) override
    {
        if (m_failAt == Step::Write) {
            // Half of the bytes really reach the file before the error, so the save has a partly
            // written temporary file to get rid of.
            SaveSteps::Write(fd, data, size / 2);
            return ENOSPC;
        }
        return SaveSteps::Write(fd, data, size);
    }
    int CopyRange(int from, std::uint64_t offset, std::uint64_t length, int fd) override
    {
        if (m_failAt == Step::CopyRange) {
            SaveSteps::CopyRange(from, offset, length / 2, fd);
            return ENOSPC;
        }
        return SaveSteps::CopyRange(from, offset, length, fd);
    }
    int Sync(int fd) override { return m_failAt == Step::Sync ? EIO : SaveSteps::Sync(fd); }
    int Link(int fd, const std::string& pattern, std::string& path) override
    {
        return m_failAt == Step::Link ? EIO : SaveSteps::Link(fd, pattern, path);
    }
    int Close(int fd) override
    {
        // The descriptor is really closed before the failure is reported; returning early would
        // leak it.
        int rc = SaveSteps::Close(fd);
        return m_failAt == Step::Close ? EIO : rc;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        // EXDEV is what rename gives when the two paths lie on different file systems.
        return m_failAt == Step::Rename ? EXDEV : SaveSteps::Rename(from, to);
    }
    std::string tempPath;

private:
    Step m_failAt;
};

class SaveFaults : public ::testing::TestWithParam<SaveSteps::Step> {};

// Incompressible bytes, as a photograph's.
std::string Noise(std::size_t size)
{
    // The fixed seed makes each call return the same bytes for the same size, so a failure can be
    // repeated.
    std::mt19937 rng(3);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

// Runs once for each failing step. The save must throw, the document must keep its bytes, and the
// folder must hold nothing else. The change must also survive in memory, so that saving the same
// package again with the normal steps writes it.
TEST_P(SaveFaults, LeaveTheOriginalAsItWasAndNoTemporaryFile)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    {
        // A large picture, which the save copies otherwise than the small parts.
        OpcPackage pkg(path);
        pkg.WritePart("word/media/photo.png", Noise(1 << 20));
        pkg.Save();
    }
    std::string before = TempFolder::Bytes(path);
    FailingSteps steps(GetParam());
    // The photo is already in the file when this package opens, so it is an unchanged entry for
    // the save under test and gets copied. That is what brings the CopyRange step into play.
    OpcPackage pkg(path);
    pkg.WritePart("word/document.xml", "<changed/>");
    try {
        pkg.Save(steps);
        FAIL() << "the save reported success";
    } catch (const PackageError& e) {
        // The message must tell the user that the document is intact, not merely that something
        // failed.
        EXPECT_NE(std::string(e.what()).find("was not changed"), std::string::npos) << e.what();
    }
    EXPECT_EQ(TempFolder::Bytes(path), before);
    // Counts the entries of the folder: the document alone, so a temporary file left by the failed
    // save would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);
    // The package is still usable and a later save succeeds.
    pkg.Save();
    EXPECT_EQ(OpcPackage(path).ReadPart("word/document.xml"), "<changed/>");
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SaveFaults,
                         ::testing::Values(SaveSteps::Step::CreateTemp, SaveSteps::Step::Write,
                                           SaveSteps::Step::CopyRange, SaveSteps::Step::Sync,
                                           SaveSteps::Step::Link, SaveSteps::Step::Close, SaveSteps::Step::Rename));

// The folder is synced after the new file has taken its place. A failure there is still thrown,
// because the rename may not be durable yet, but the document already holds the new content. This
// is why the step is not among the parameters above, which expect the old bytes.
TEST(SaveFaults, AFailedDirectorySyncStillReportsTheSavedFile)
{
    struct DirFails : SaveSteps {
        int SyncDir(const std::string&) override { return EIO; }
    } steps;
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    OpcPackage pkg(path);
    pkg.WritePart("word/document.xml", "<changed/>");
    EXPECT_THROW(pkg.Save(steps), PackageError);
    EXPECT_EQ(OpcPackage(path).ReadPart("word/document.xml"), "<changed/>");
}

// One archive to be refused. The entries are written by MakeZip, then patch may alter the finished
// bytes, and the error text must contain message. The label becomes part of the test's name.
struct HostileCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> entries;
    PackageLimits limits;
    const char* message;
    // Makes damage that libzip would not write itself. Null leaves the archive as it was made; a
    // plain function or a lambda without captures fits here.
    void (*patch)(std::string& zipBytes) = nullptr;
};

// Replaces each occurrence in the raw archive, and so in both the local header and the directory
// record of an entry. The two strings should have the same length, since a zip file stores name
// lengths and offsets that are not adjusted here. The search goes on behind the inserted text, so
// that it is not matched again.
void Replace(std::string& bytes, const std::string& from, const std::string& to)
{
    for (std::size_t at = 0; (at = bytes.find(from, at)) != std::string::npos; at += to.size())
        bytes.replace(at, from.size(), to);
}

// Sets the "encrypted" flag of entry word/a.xml in its local header and its directory record.
void Encrypt(std::string& bytes)
{
    const std::string name = "word/a.xml";
    // Each tuple holds a record's signature and the offsets of its name and flags. A local header
    // has the flags at byte 6 and the name at byte 30, a directory record has them at 8 and 46.
    // Bit 0 of the flags marks encryption, and the field is little-endian, so it lies in the first
    // byte.
    for (auto [signature, nameAt, flagsAt] : {std::tuple{"PK\x03\x04", 30, 6}, std::tuple{"PK\x01\x02", 46, 8}})
        for (std::size_t at = 0; (at = bytes.find(signature, at)) != std::string::npos; ++at)
            if (bytes.compare(at + nameAt, name.size(), name) == 0)
                bytes[at + flagsAt] |= 1;
}

// Spoils the first byte of word/a.xml's compressed data.
void SpoilData(std::string& bytes)
{
    const std::string name = "word/a.xml";
    for (std::size_t at = 0; (at = bytes.find("PK\x03\x04", at)) != std::string::npos; ++at)
        if (bytes.compare(at + 30, name.size(), name) == 0) {
            // The data follows the 30 fixed bytes, the name and the extra field, whose length is
            // stored low byte first at offset 28. With the 10-character name and no extra field,
            // the data starts 40 bytes after the signature. The XOR with a value other than zero
            // is sure to change the byte.
            std::size_t extra = static_cast<unsigned char>(bytes[at + 28]) | static_cast<unsigned char>(bytes[at + 29]) << 8;
            bytes[at + 30 + name.size() + extra] ^= 0x5A;
        }
}

class Hostile : public ::testing::TestWithParam<HostileCase> {};

// A refusal may come from the constructor or only when an XML part is parsed, so both are inside
// the try. The file is compared with its bytes after patching, which shows that refusing it writes
// nothing.
TEST_P(Hostile, PackagesAreRefusedWithAClearError)
{
    TempFolder tmp;
    auto path = tmp.Path() / "hostile.docx";
    MakeZip(path, GetParam().entries);
    if (GetParam().patch) {
        std::string bytes = TempFolder::Bytes(path);
        GetParam().patch(bytes);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string before = TempFolder::Bytes(path);
    try {
        OpcPackage pkg(path, GetParam().limits);
        for (const auto& name : pkg.PartNames())
            if (name.ends_with(".xml"))
                pkg.Xml(name);
        FAIL() << "accepted";
    } catch (const PackageError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(TempFolder::Bytes(path), before);
}

// Makes 10002 entries, the content types and 10001 tiny ones, to go over the limit of 10000 that
// the expected message names. The entries are small so that their number alone is the reason.
std::vector<std::pair<std::string, std::string>> ManyEntries()
{
    std::vector<std::pair<std::string, std::string>> out{{"[Content_Types].xml", kTypes}};
    for (int i = 0; i < 10001; ++i)
        out.push_back({"e/" + std::to_string(i), "x"});
    return out;
}

// Empty braces take the default limits; "total" sets small ones, so that 3 MiB is enough to exceed
// them. "duplicate name" is patched in because libzip refuses to add a name twice, while names
// that differ only in case can be added directly. "cut short" drops 30 bytes, which takes away the
// whole 22-byte end record and the tail of the directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hostile,
    ::testing::Values(
        HostileCase{"bomb", {{"[Content_Types].xml", kTypes}, {"word/media/zero.bin", std::string(64 << 20, '\0')}}, {}, "refused as unsafe"},
        HostileCase{"total", {{"[Content_Types].xml", kTypes}, {"a.bin", std::string(3 << 20, 'a')}},
                    PackageLimits{10000, 2 << 20, 200, 1 << 20}, "would expand"},
        HostileCase{"entries", ManyEntries(), {}, "10000"},
        HostileCase{"doctype",
                    {{"[Content_Types].xml", kTypes},
                     {"word/document.xml", R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaa">]><w>&a;</w>)"}},
                    {}, "declares a document type"},
        HostileCase{"no types", {{"word/document.xml", "<w/>"}}, {}, "no content types"},
        HostileCase{"not xml", {{"[Content_Types].xml", "<Types"}}, {}, "damaged"},
        HostileCase{"duplicate name",
                    {{"[Content_Types].xml", kTypes}, {"word/a.xml", "<a/>"}, {"word/b.xml", "<b/>"}}, {},
                    "holds the part \"word/a.xml\" twice",
                    [](std::string& bytes) { Replace(bytes, "word/b.xml", "word/a.xml"); }},
        HostileCase{"duplicate in another case",
                    {{"[Content_Types].xml", kTypes}, {"word/a.xml", "<a/>"}, {"word/A.xml", "<b/>"}}, {}, "twice"},
        HostileCase{"cut short", {{"[Content_Types].xml", kTypes}, {"word/a.xml", "<a/>"}}, {},
                    "is not an Office document package", [](std::string& bytes) { bytes.resize(bytes.size() - 30); }},
        HostileCase{"spoilt data", {{"[Content_Types].xml", kTypes}, {"word/a.xml", std::string(2000, 'a')}}, {},
                    "\"word/a.xml\" of \"hostile.docx\" is damaged", SpoilData},
        HostileCase{"encrypted", {{"[Content_Types].xml", kTypes}, {"word/a.xml", "<a/>"}}, {},
                    "has an encrypted entry (\"word/a.xml\")", Encrypt}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in parameter names, so the spaces
        // of the label are replaced.
        std::string s = info.param.label;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

// Reads a part stored as UTF-16, changes it and expects UTF-8 on disk. The declaration has to
// change too, or the next reader would decode the part wrongly.
TEST(Package, AUtf16PartIsWrittenBackAsUtf8WithItsDeclarationToMatch)
{
    TempFolder tmp;
    auto path = tmp.Path() / "utf16.docx";
    std::u16string wide = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><w a=\"印\"/>";
    // The byte order mark for little-endian; the loop below therefore writes the low byte of each
    // unit first. The character 印 is U+5370, stored here as 70 53 and expected back as E5 8D B0.
    std::string bytes("\xFF\xFE", 2);
    for (char16_t c : wide) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    MakeZip(path, {{"[Content_Types].xml", kTypes}, {"w.xml", bytes}});
    {
        OpcPackage pkg(path);
        pkg.XmlToChange("w.xml").document_element().append_attribute("b") = "1";
        pkg.Save();
    }
    OpcPackage pkg(path);
    EXPECT_EQ(pkg.ReadPart("w.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w a=\"\xE5\x8D\xB0\" b=\"1\"/>");
}

TEST(Package, NoZipAtAllSaysSo)
{
    TempFolder tmp;
    auto path = tmp.Path() / "text.docx";
    std::ofstream(path) << "just text";
    // The braces matter: as a statement of its own, OpcPackage(path) would declare a variable
    // named path instead of opening the file.
    EXPECT_THROW(OpcPackage{path}, PackageError);
}

TEST(Package, ReadOnlyWhenTheFileCannotBeWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes every file";
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    // A fresh package is opened for each check, before and after the write permission is taken
    // away, so each answer reflects the file's permissions at that time.
    EXPECT_FALSE(OpcPackage(path).ReadOnly());
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_TRUE(OpcPackage(path).ReadOnly());
}

// A save writes the file anew only when something changed since it was opened or last saved:
// a second save of a stamped document costs nothing and leaves the saved file as it is.
TEST(Package, ASaveWithNothingChangedLeavesTheFileAsItIs)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    // A save puts a new file in the document's place by renaming, so a different inode number
    // shows that the file was written anew. The same number shows that it was left alone, which
    // comparing contents could not tell.
    auto inode = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    OpcPackage pkg(path);
    const std::string main = pkg.MainPart("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
    // Reading, and asking for what is there already, is no change.
    EXPECT_FALSE(pkg.Types().Of(main).empty());
    // EnsureDefault and SetOverride report whether they altered anything. Here both ask for what
    // the document already has, so they return false and the package must stay unchanged.
    EXPECT_FALSE(pkg.Types().EnsureDefault("xml", "application/xml"));
    EXPECT_FALSE(pkg.Types().SetOverride(main, pkg.Types().Of(main)));
    (void)pkg.Xml(main);
    (void)pkg.Rels(main);
    EXPECT_FALSE(pkg.Changed());
    const auto opened = inode();
    pkg.Save();
    EXPECT_EQ(inode(), opened);

    // A new default type counts as a change even though no part was written, and it must reach the
    // file.
    EXPECT_TRUE(pkg.Types().EnsureDefault("bin", "application/octet-stream"));
    EXPECT_TRUE(pkg.Changed());
    pkg.Save();
    const auto saved = inode();
    EXPECT_NE(saved, opened);
    EXPECT_EQ(OpcPackage(path).Types().Of("a.bin"), "application/octet-stream");
    // Saving resets the changed state, so the next save has nothing to do and the inode stays the
    // same.
    EXPECT_FALSE(pkg.Changed());
    pkg.Save();
    EXPECT_EQ(inode(), saved);
}

TEST(Package, SaveKeepsTheFilesPermissions)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    // Sets mode 0640. As the save replaces the file by another one, the mode has to be carried
    // over explicitly.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    OpcPackage pkg(path);
    pkg.WritePart("x.bin", "x");
    pkg.Save();
    // The mask limits the comparison to the read, write and execute bits.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

// Builds the archive with libzip directly, because MakeZip adds neither folders nor a comment.
// After one part is changed and saved, the raw entry list and the comment are read back with
// libzip too.
TEST(Package, TheArchiveCommentAndFolderEntriesAreKept)
{
    TempFolder tmp;
    auto path = tmp.Path() / "folders.docx";
    const std::string comment = "scanned by the archive office \xE6\x96\x87\xE6\x9B\xB8";
    {
        int err = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(za, nullptr);
        zip_file_add(za, "[Content_Types].xml", zip_source_buffer(za, kTypes.data(), kTypes.size(), 0), 0);
        zip_dir_add(za, "word/", 0);
        zip_file_add(za, "word/a.xml", zip_source_buffer(za, "<a/>", 4, 0), 0);
        zip_dir_add(za, "customXml/", 0);
        zip_set_archive_comment(za, comment.data(), static_cast<zip_uint16_t>(comment.size()));
        ASSERT_EQ(zip_close(za), 0);
    }
    {
        OpcPackage pkg(path);
        // Folder entries are not parts and stay out of PartNames, yet the list of raw entries
        // further down shows that they are kept in the file. The rewritten part also keeps its
        // place between them.
        EXPECT_EQ(pkg.PartNames(), (std::vector<std::string>{"[Content_Types].xml", "word/a.xml"}));
        pkg.WritePart("word/a.xml", "<b/>");
        pkg.Save();
    }
    std::vector<std::string> names;
    for (const RawEntry& e : RawEntries(path))
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "word/", "word/a.xml", "customXml/"}));
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(za, nullptr);
    int length = 0;
    // ZIP_FL_ENC_RAW returns the comment's bytes without converting them, so the UTF-8 text can be
    // compared byte for byte.
    const char* kept = zip_get_archive_comment(za, &length, ZIP_FL_ENC_RAW);
    EXPECT_EQ(std::string(kept ? kept : "", static_cast<std::size_t>(length)), comment);
    zip_discard(za);
    EXPECT_EQ(OpcPackage(path).ReadPart("word/a.xml"), "<b/>");
}

// Kills the process in the middle of writing the new package, as kill -9 does.
class KillingSteps : public SaveSteps {
public:
    // The flag chooses between a temporary file that has a name from the start and the way
    // SaveSteps creates one by default.
    explicit KillingSteps(bool named) : m_named(named) {}
    int CreateTemp(const std::string& pattern, std::string& path, int& fd) override
    {
        return m_named ? CreateNamedTemp(pattern, path, fd) : SaveSteps::CreateTemp(pattern, path, fd);
    }
    int Write(int fd, const void* data, std::size_t size) override
    {
        int rc = SaveSteps::Write(fd, data, size);
        // The signal comes after the second write has gone out, so the temporary file holds some
        // data but is not finished. SIGKILL cannot be caught, so no destructor or other cleanup
        // runs.
        if (++m_writes == 2)
            ::raise(SIGKILL);
        return rc;
    }

private:
    bool m_named;
    int m_writes = 0;
};

// Lists the names directly inside the folder, subfolders included. They are sorted because a
// directory iterator gives no particular order.
std::vector<std::string> FilesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Probes whether the file system supports O_TMPFILE, which not all of them do. The probe leaves
// nothing behind, as a file without a name is gone once it is closed.
bool UnnamedFilesWorkIn(const std::filesystem::path& dir)
{
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

class StoppedSave : public ::testing::TestWithParam<bool> {};

// Lets a child process die during a save, checks that the document is intact, and then saves
// normally in the parent. That second save has to clear away what the first one left.
TEST_P(StoppedSave, LeavesNothingBehindOnceTheNextSaveRan)
{
    bool named = GetParam();
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    std::string before = TempFolder::Bytes(path);
    // Three mebibytes that hardly compress, so that the save needs at least the two writes
    // KillingSteps counts. The check of the child's signal below would show if it did not.
    std::string noise = Noise(3 << 20);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OpcPackage pkg(path);
        pkg.WritePart("word/media/photo.png", noise);
        KillingSteps steps(named);
        // This call is not expected to return. If it does, _exit ends the child with status 0 and
        // the signal check fails; it also skips the destructors, so the child does not delete the
        // folder the parent still uses.
        pkg.Save(steps);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(TempFolder::Bytes(path), before);
    // A file without a name vanishes with the process, leaving only the document. A leftover is
    // expected when a named file was asked for, or when the file system has no unnamed ones; the
    // folder then holds two files.
    bool leftOne = named || !UnnamedFilesWorkIn(tmp.Path());
    EXPECT_EQ(FilesIn(tmp.Path()).size(), leftOne ? 2u : 1u);

    OpcPackage pkg(path);
    pkg.WritePart("x.bin", "x");
    pkg.Save();
    EXPECT_EQ(FilesIn(tmp.Path()), std::vector<std::string>{"memo.docx"});
}

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, StoppedSave, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

TEST(StoppedSave, OnlyLeftOverCopiesOfTheSameDocumentAreRemoved)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    auto make = [&](const std::string& name) { std::ofstream(tmp.Path() / name) << "old"; };
    // Names that must survive, each for its own reason. The first has the right form but is locked
    // below. The next two have five characters after the last dot, where the file to be removed
    // has six. The fourth belongs to another document and the last lacks the leading dot.
    const std::vector<std::string> kept = {".memo.docx.Ab12Cd", ".memo.docx.notes", ".memo.docx.Ab12C",
                                           ".other.docx.Ab12Cd", "memo.docx.Ab12Cd"};
    for (const auto& name : kept)
        make(name);
    // Has the same form as the first kept name but nobody holds it, so it is the one the save
    // should remove.
    make(".memo.docx.Zz99Yy");
    // The first is held by a save that still runs.
    int held = ::open((tmp.Path() / kept[0]).c_str(), O_RDONLY);
    // A flock lock belongs to the open file description, so a save in this same process that opens
    // the file itself still finds it locked. The descriptor has to stay open until the save is
    // done.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    OpcPackage pkg(path);
    pkg.WritePart("x.bin", "x");
    pkg.Save();
    ::close(held);
    std::vector<std::string> expected = kept;
    expected.push_back("memo.docx");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(tmp.Path()), expected);
}

TEST(Package, SavingThroughASymbolicLinkSavesItsTarget)
{
    TempFolder tmp;
    std::filesystem::create_directory(tmp.Path() / "real");
    auto target = tmp.Copy("memo.docx", "real/memo.docx");
    auto link = tmp.Path() / "link.docx";
    // The target is relative and is resolved from the folder of the link, not from the working
    // directory.
    std::filesystem::create_symlink("real/memo.docx", link);
    {
        OpcPackage pkg(link);
        EXPECT_FALSE(pkg.ReadOnly());
        pkg.WritePart("x.bin", "x");
        pkg.Save();
        EXPECT_EQ(pkg.ReadPart("x.bin"), "x");
    }
    // Renaming the new file onto the link would turn it into a regular file and leave the target
    // old. The link must remain, and the target must have the new part.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(OpcPackage(target).ReadPart("x.bin"), "x");
    // Neither folder may hold a leftover, since the link and its target lie in different places.
    EXPECT_EQ(FilesIn(tmp.Path()), (std::vector<std::string>{"link.docx", "real"}));
    EXPECT_EQ(FilesIn(tmp.Path() / "real"), std::vector<std::string>{"memo.docx"});
}

TEST(Package, SaveKeepsTheFilesOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    // A file newly made by root belongs to root, so a save that did not carry over the owner and
    // group would show in the checks below.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    OpcPackage pkg(path);
    pkg.WritePart("x.bin", "x");
    pkg.Save();
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

// The fixture is copied under the name in as and opened as host, while kind is what its content
// really is. The last field is text the error must contain.
struct RenamedCase {
    const char* fixture;
    const char* as;
    zm::host::HostKind host;
    DocumentKind kind;
    const char* says;
};

class Renamed : public ::testing::TestWithParam<RenamedCase> {};

TEST_P(Renamed, ADocumentUnderAnotherKindsExtensionSaysWhatItIs)
{
    TempFolder tmp;
    auto path = tmp.Copy(GetParam().fixture, GetParam().as);
    {
        OpcPackage pkg(path);
        // The extension is already the wrong one here, so the right answer can come only from the
        // content.
        EXPECT_EQ(KindOf(pkg), GetParam().kind);
    }
    std::string before = TempFolder::Bytes(path);
    zm::host::ooxml::OoxmlDocumentOpener opener;
    zm::host::OpenRequest request;
    request.path = path;
    request.kind = GetParam().host;
    try {
        opener.Open(request);
        FAIL() << "opened";
    } catch (const ComError& e) {
        // The description is converted to UTF-8 so that it can be searched for the expected text
        // and printed.
        EXPECT_NE(zm::text::ToUtf8(e.Description()).find(GetParam().says), std::string::npos)
            << zm::text::ToUtf8(e.Description());
    }
    EXPECT_EQ(TempFolder::Bytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Renamed,
    ::testing::Values(
        RenamedCase{"memo.docx", "memo.pptx", zm::host::HostKind::PowerPoint, DocumentKind::Word,
                    "\"memo.pptx\" is a Word document (.docx), not a PowerPoint presentation (.pptx)"},
        RenamedCase{"report.docx", "report.xlsx", zm::host::HostKind::Excel, DocumentKind::Word,
                    "is a Word document (.docx), not an Excel workbook (.xlsx)"},
        RenamedCase{"expense.xlsx", "expense.docx", zm::host::HostKind::Word, DocumentKind::Excel,
                    "is an Excel workbook (.xlsx), not a Word document (.docx)"},
        RenamedCase{"slides.pptx", "slides.xlsx", zm::host::HostKind::Excel, DocumentKind::PowerPoint,
                    "is a PowerPoint presentation (.pptx), not an Excel workbook (.xlsx)"}));

// An archive as streaming writers make it: every size and offset in zip64 extra fields, and a
// zip64 end record. Entries are stored.
std::string Zip64Archive(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Appends the lowest bytes of v, low byte first, as zip files store numbers. For example,
    // 0x04034b50 in four bytes becomes 50 4B 03 04, the "PK" signature of a local header.
    auto le = [](std::string& out, std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string file, directory;
    for (const auto& [name, data] : entries) {
        std::uint64_t offset = file.size();
        auto crc = static_cast<std::uint32_t>(
            crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
        le(file, 0x04034b50, 4), le(file, 45, 2), le(file, 0, 2), le(file, 0, 2), le(file, 0, 4), le(file, crc, 4);
        // All ones in a 32-bit size field means that the real value is in the zip64 extra field.
        // Its length is 20: a 2-byte id, a 2-byte length and two 8-byte sizes, which are equal
        // because the entry is stored.
        le(file, 0xFFFFFFFF, 4), le(file, 0xFFFFFFFF, 4), le(file, name.size(), 2), le(file, 20, 2);
        file += name;
        le(file, 1, 2), le(file, 16, 2), le(file, data.size(), 8), le(file, data.size(), 8);
        file += data;
        le(directory, 0x02014b50, 4), le(directory, 45, 2), le(directory, 45, 2), le(directory, 0, 2);
        le(directory, 0, 2), le(directory, 0, 4), le(directory, crc, 4), le(directory, 0xFFFFFFFF, 4);
        le(directory, 0xFFFFFFFF, 4), le(directory, name.size(), 2), le(directory, 28, 2), le(directory, 0, 2);
        le(directory, 0, 2), le(directory, 0, 2), le(directory, 0, 4), le(directory, 0xFFFFFFFF, 4);
        directory += name;
        // The directory's extra field also holds the offset of the local header, so it has 24
        // bytes of values and 28 in all. The values must come in this order: expanded size,
        // compressed size, offset.
        le(directory, 1, 2), le(directory, 24, 2), le(directory, data.size(), 8), le(directory, data.size(), 8);
        le(directory, offset, 8);
    }
    std::uint64_t directoryOffset = file.size();
    file += directory;
    std::uint64_t end64 = file.size();
    // The zip64 end record. Its size field leaves out the signature and itself, so the remaining
    // 2+2+4+4+8+8+8+8 bytes give 44.
    le(file, 0x06064b50, 4), le(file, 44, 8), le(file, 45, 2), le(file, 45, 2), le(file, 0, 4), le(file, 0, 4);
    le(file, entries.size(), 8), le(file, entries.size(), 8), le(file, directory.size(), 8);
    le(file, directoryOffset, 8);
    // The locator, which must come right before the ordinary end record. It gives the offset of
    // the zip64 end record, which a reader could not find otherwise.
    le(file, 0x07064b50, 4), le(file, 0, 4), le(file, end64, 8), le(file, 1, 4);
    // The ordinary end record, with counts, size and offset all ones to send the reader to the
    // zip64 record.
    le(file, 0x06054b50, 4), le(file, 0, 2), le(file, 0, 2), le(file, 0xFFFF, 2), le(file, 0xFFFF, 2);
    le(file, 0xFFFFFFFF, 4), le(file, 0xFFFFFFFF, 4), le(file, 0, 2);
    return file;
}

// Small parts and headers are read through a window of what follows them; parts of every
// size, on both sides of its edges and far beyond it, read back as written.
TEST(Package, EveryPartReadsBackWhereverItLies)
{
    TempFolder tmp;
    auto path = tmp.Path() / "spread.docx";
    std::mt19937 rng(3);
    // Unlike Noise, this draws on one generator across the calls, so parts of the same size get
    // different bytes and a read from the wrong place is noticed.
    auto noise = [&](std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s)
            c = static_cast<char>(rng());
        return s;
    };
    std::vector<std::pair<std::string, std::string>> entries{{"[Content_Types].xml", kTypes}};
    // The noise hardly compresses, so these sizes also set roughly how far apart the entries lie
    // in the file. Tiny parts stand between large ones on purpose.
    const std::size_t sizes[] = {20 << 10, 20 << 10, 20 << 10, 20 << 10, 10, 31 << 10, 3, 33 << 10, 70 << 10, 1, 200 << 10, 64 << 10, 7};
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        entries.emplace_back("word/media/part" + std::to_string(i) + ".bin", noise(sizes[i]));
    entries.emplace_back("word/a.xml", "<a>" + std::string(90 << 10, 'a') + "</a>");
    MakeZip(path, entries);
    // A new package for each part means that no earlier part read can have filled the window.
    for (const auto& [name, data] : entries)
        EXPECT_EQ(OpcPackage(path).ReadPart(name), data) << name;
    // In order from one package, so that parts run over the end of the window read before;
    // then backwards, so that a window never just follows on from the last one.
    OpcPackage forwards(path);
    for (const auto& [name, data] : entries)
        EXPECT_EQ(forwards.ReadPart(name), data) << name;
    OpcPackage backwards(path);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        EXPECT_EQ(backwards.ReadPart(it->first), it->second) << it->first;
}

TEST(Package, AZip64ArchiveOpensAndItsUnchangedEntriesMoveWithTheirOffsets)
{
    TempFolder tmp;
    auto path = tmp.Path() / "zip64.docx";
    // The entry to be changed comes first, so that a new size for it shifts the entries behind it.
    // The content types part is deliberately not the first entry.
    std::ofstream(path, std::ios::binary) << Zip64Archive(
        {{"word/b.xml", "<b/>"}, {"[Content_Types].xml", kTypes}, {"word/a.xml", "<a>kept</a>"}});
    {
        OpcPackage pkg(path);
        EXPECT_EQ(pkg.ReadPart("word/a.xml"), "<a>kept</a>");
        pkg.WritePart("word/b.xml", std::string(5000, 'b'));
        pkg.Save();
    }
    // An independent reader finds the copied entries where their moved offsets say.
    int err = 0;
    // ZIP_CHECKCONS makes libzip compare the local headers with the directory, so a wrong offset
    // is already an error on opening.
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    ASSERT_NE(za, nullptr) << err;
    for (auto [name, expected] : {std::pair<std::string, std::string>{"word/a.xml", "<a>kept</a>"},
                                  {"[Content_Types].xml", kTypes}, {"word/b.xml", std::string(5000, 'b')}}) {
        zip_file_t* f = zip_fopen(za, name.c_str(), 0);
        ASSERT_NE(f, nullptr) << name;
        // One byte more than expected, so that an entry that is too long shows as a difference
        // instead of being cut to fit.
        std::string data(expected.size() + 1, '\0');
        zip_int64_t n = zip_fread(f, data.data(), data.size());
        zip_fclose(f);
        // A failed read returns -1, which is raised to 0 and gives an empty string that cannot
        // match.
        EXPECT_EQ(data.substr(0, static_cast<std::size_t>(std::max<zip_int64_t>(n, 0))), expected) << name;
    }
    zip_discard(za);
    EXPECT_EQ(OpcPackage(path).ReadPart("word/a.xml"), "<a>kept</a>");
}

} // namespace
