#include "host/ooxml/opc_package.h"
#include "host/ooxml/package_error.h"
#include "tests/host/ooxml/temp_folder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cerrno>
#include <unistd.h>

using namespace zm::ooxml;
using zm::ooxml::test::TempFolder;

namespace {

struct RawEntry {
    std::string name;
    std::uint64_t compSize;
    std::uint32_t crc;
    std::uint16_t method;
    std::string compressed;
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
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
        std::string data(st.comp_size, '\0');
        zip_fread(f, data.data(), st.comp_size);
        zip_fclose(f);
        out.push_back({st.name, st.comp_size, st.crc, st.comp_method, data});
    }
    if (za)
        zip_discard(za);
    return out;
}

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
        pkg.WritePart("perlinde/extra.bin", std::string("\x00\x01\x02", 3));
        pkg.Save();
    }
    auto after = RawEntries(path);
    ASSERT_EQ(after.size(), before.size() + 1);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].method, before[i].method) << before[i].name;
        EXPECT_EQ(after[i].crc, before[i].crc) << before[i].name;
        EXPECT_EQ(after[i].compressed, before[i].compressed) << before[i].name;
    }
    OpcPackage again(path);
    EXPECT_EQ(again.ReadPart("perlinde/extra.bin"), std::string("\x00\x01\x02", 3));
}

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

INSTANTIATE_TEST_SUITE_P(Office, Fixtures,
                         ::testing::Values("memo.docx", "report.docx", "expense.xlsx", "expense-lo.xlsx", "slides.pptx"));

// Fails one step of the save; the write step fails as a full disk does, after some bytes.
class FailingSteps : public SaveSteps {
public:
    explicit FailingSteps(Step failAt) : m_failAt(failAt) {}
    int CreateTemp(const std::string& pattern, std::string& path, int& fd) override
    {
        if (m_failAt == Step::CreateTemp)
            return EACCES;
        int rc = SaveSteps::CreateTemp(pattern, path, fd);
        tempPath = path;
        return rc;
    }
    int Write(int fd, const void* data, std::size_t size) override
    {
        if (m_failAt == Step::Write) {
            SaveSteps::Write(fd, data, size / 2);
            return ENOSPC;
        }
        return SaveSteps::Write(fd, data, size);
    }
    int Sync(int fd) override { return m_failAt == Step::Sync ? EIO : SaveSteps::Sync(fd); }
    int Close(int fd) override
    {
        int rc = SaveSteps::Close(fd);
        return m_failAt == Step::Close ? EIO : rc;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        return m_failAt == Step::Rename ? EXDEV : SaveSteps::Rename(from, to);
    }
    std::string tempPath;

private:
    Step m_failAt;
};

class SaveFaults : public ::testing::TestWithParam<SaveSteps::Step> {};

TEST_P(SaveFaults, LeaveTheOriginalAsItWasAndNoTemporaryFile)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    std::string before = TempFolder::Bytes(path);
    FailingSteps steps(GetParam());
    OpcPackage pkg(path);
    pkg.WritePart("word/document.xml", "<changed/>");
    try {
        pkg.Save(steps);
        FAIL() << "the save reported success";
    } catch (const PackageError& e) {
        EXPECT_NE(std::string(e.what()).find("was not changed"), std::string::npos) << e.what();
    }
    EXPECT_EQ(TempFolder::Bytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);
    // The package is still usable and a later save succeeds.
    pkg.Save();
    EXPECT_EQ(OpcPackage(path).ReadPart("word/document.xml"), "<changed/>");
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SaveFaults,
                         ::testing::Values(SaveSteps::Step::CreateTemp, SaveSteps::Step::Write, SaveSteps::Step::Sync,
                                           SaveSteps::Step::Close, SaveSteps::Step::Rename));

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

struct HostileCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> entries;
    PackageLimits limits;
    const char* message;
};

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, PackagesAreRefusedWithAClearError)
{
    TempFolder tmp;
    auto path = tmp.Path() / "hostile.docx";
    MakeZip(path, GetParam().entries);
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

std::vector<std::pair<std::string, std::string>> ManyEntries()
{
    std::vector<std::pair<std::string, std::string>> out{{"[Content_Types].xml", kTypes}};
    for (int i = 0; i < 10001; ++i)
        out.push_back({"e/" + std::to_string(i), "x"});
    return out;
}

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
        HostileCase{"not xml", {{"[Content_Types].xml", "<Types"}}, {}, "damaged"}),
    [](const auto& info) {
        std::string s = info.param.label;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

TEST(Package, AUtf16PartIsWrittenBackAsUtf8WithItsDeclarationToMatch)
{
    TempFolder tmp;
    auto path = tmp.Path() / "utf16.docx";
    std::u16string wide = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><w a=\"印\"/>";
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
    EXPECT_THROW(OpcPackage{path}, PackageError);
}

TEST(Package, ReadOnlyWhenTheFileCannotBeWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes every file";
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    EXPECT_FALSE(OpcPackage(path).ReadOnly());
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_TRUE(OpcPackage(path).ReadOnly());
}

TEST(Package, SaveKeepsTheFilesPermissions)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    OpcPackage pkg(path);
    pkg.WritePart("x.bin", "x");
    pkg.Save();
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

} // namespace
