// perlinde run on real documents: the first run registers the add-in, every
// host loads it from the registry, connects and disconnects it without a
// complaint, and the document is saved whole. An add-in the user unloaded
// stays unloaded.
#include "tests/addin/perlinde_program.h"

#include "platform/activation/class_activation.h"
#include "platform/registry/registry_key.h"

namespace {

namespace fs = std::filesystem;

struct DocumentCase {
    const char* name;
    const char* file;
    std::u16string progId;
    std::u16string hostKey;
};

class PerlindeRun : public PerlindeProgram, public ::testing::WithParamInterface<DocumentCase> {
protected:
    static std::uint32_t LoadBehavior(const DocumentCase& c)
    {
        RegistryKey key;
        std::uint32_t value = 0;
        if (RegistryKey::Open(HKEY_CURRENT_USER, c.hostKey + u"\\Addins\\" + c.progId, KEY_READ, key).Failed() ||
            key.QueryDword(u"LoadBehavior", value).Failed())
            return 0xFFFFFFFF;
        return value;
    }
};

class PerlindeRender : public PerlindeRun {};

TEST_P(PerlindeRun, TheHostLoadsTheAddInFromTheRegistryAndEndsCleanly)
{
    const DocumentCase& c = GetParam();
    const fs::path doc = Copy(c.file);
    const zmtest::ProgramResult r = Perlinde({"run", doc.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("perlinde:"), std::string::npos) << r.output;
    EXPECT_EQ(LoadBehavior(c), 3u);
    // The add-in ran: its disconnection wrote the user's settings.
    EXPECT_TRUE(fs::exists(m_data / "#ZmStamp.USR"));
    EXPECT_GT(fs::file_size(doc), 0u);
}

TEST_P(PerlindeRun, AnAddInTheUserUnloadedIsNotLoadedOrRegisteredAgain)
{
    const DocumentCase& c = GetParam();
    const fs::path doc = Copy(c.file);
    ASSERT_EQ(Perlinde({"run", doc.string(), "--unload", zm::text::ToUtf8(c.progId)}).exitCode, 0);
    EXPECT_EQ(LoadBehavior(c) & 3u, 0u);
    fs::remove(m_data / "#ZmStamp.USR");

    const zmtest::ProgramResult r = Perlinde({"run", doc.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(LoadBehavior(c) & 3u, 0u);
    EXPECT_FALSE(fs::exists(m_data / "#ZmStamp.USR"));
}

TEST_F(PerlindeRender, DrawsThroughTheAddInModule)
{
    const fs::path picture = m_root / "stamp.png";
    const zmtest::ProgramResult r = Perlinde({"render", "-o", picture.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GT(fs::file_size(picture), 0u);
    // The book is the module's, registered on first use...
    CLSID clsid;
    EXPECT_TRUE(ClassActivation::CLSIDFromProgID(u"Ardelix.CZmStampBook", clsid).Succeeded());
    // ...so the add-in file's folder, where the stamp log goes by default, is the module's.
    std::u16string folder = zm::text::FromUtf8(fs::path(ZM_ARDELIX_PATH).parent_path().string());
    for (char16_t& c : folder)
        if (c == u'/')
            c = u'\\';
    const std::string settings = Read(m_data / "#ZmStamp.USR");
    EXPECT_NE(settings.find("StampLogFolderPath=" + zm::text::ToUtf8(folder) + "\r\n"), std::string::npos) << settings;

    const zmtest::ProgramResult list = Perlinde({"stamps"});
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find("> * (base stamp)"), std::string::npos) << list.output;
}

INSTANTIATE_TEST_SUITE_P(Hosts, PerlindeRun, ::testing::Values(
    DocumentCase{"Word", "report.docx", u"Ardelix.dsrWord", u"Software\\Microsoft\\Office\\Word"},
    DocumentCase{"Excel", "expense.xlsx", u"Ardelix.dsrExcel", u"Software\\Microsoft\\Office\\Excel"},
    DocumentCase{"PowerPoint", "slides.pptx", u"Ardelix.dsrPowerPoint", u"Software\\Microsoft\\Office\\PowerPoint"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
