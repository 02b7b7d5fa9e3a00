/*
 * Checks that a font catalog saved to disk reads back equal, and that it is refused once its
 * sources or its own bytes have changed. The fixture makes a configuration file and a font folder,
 * then writes the catalog against them and one absent folder, so each test starts from a readable
 * catalog. Tests then alter one thing and call Reads, which opens the file afresh. A separate test
 * covers the character ranges that the entries carry.
 */
#include "platform/raster/saved_font_catalog.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using zm::gdi::raster::CatalogEntry;
using zm::gdi::raster::CharCoverage;
using zm::gdi::raster::SavedFontCatalog;

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the next step reads it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<CatalogEntry> Entries()
{
    // Called both for writing and for comparing, so it has to build equal values each time.
    // Between them the two entries cover several names, non-ASCII text, a collection index, a
    // slant and separate character ranges.
    CatalogEntry gothic;
    gothic.file = "/usr/share/fonts/ipag.ttf";
    gothic.family = u"IPAGothic";
    gothic.names = {u"IPAGothic", u"IPAゴシック"};
    gothic.weight = 80;
    gothic.coverage.Add(0x20, 0x7E);
    gothic.coverage.Add(0x3041, 0x3096);
    gothic.coverage.Add(0x4E00, 0x9FA0);
    CatalogEntry sans;
    sans.file = "/usr/share/fonts/collection.ttc";
    sans.index = 2;
    sans.family = u"DejaVu Sans";
    sans.names = {u"DejaVu Sans"};
    sans.weight = 200;
    sans.slant = 100;
    sans.coverage.Add(0x20, 0x24F);
    return {gothic, sans};
}

class SavedCatalog : public ::testing::Test {
protected:
    // Declared first because the paths below are built from it, and members are initialised in
    // declaration order.
    zmtest::TemporaryFolder m_folder{"saved-font-catalog"};
    fs::path m_file = m_folder.Path() / "cache" / "font-catalog";
    fs::path m_config = m_folder.Path() / "fonts.conf";
    fs::path m_fonts = m_folder.Path() / "fonts";
    // SetUp does not create this folder yet hands it to Write, so its absence is part of what the
    // catalog was made from.
    fs::path m_missing = m_folder.Path() / "user-fonts";
    std::optional<std::string> m_variable;

    void SetUp() override
    {
        WriteBytes(m_config, "<fontconfig/>");
        fs::create_directories(m_fonts);
        // The value is copied, not just pointed to, since a later setenv may invalidate the
        // pointer. An empty optional means the variable was not set, which TearDown restores with
        // unsetenv.
        if (const char* v = std::getenv("FONTCONFIG_FILE"))
            m_variable = v;
        // Comes last in SetUp: the configuration and the font folder must exist before the catalog
        // is written against them.
        ASSERT_TRUE(SavedFontCatalog(m_file).Write(Entries(), {m_config, m_fonts, m_missing}));
    }
    void TearDown() override
    {
        if (m_variable)
            ::setenv("FONTCONFIG_FILE", m_variable->c_str(), 1);
        else
            ::unsetenv("FONTCONFIG_FILE");
    }
    // Uses a new SavedFontCatalog on each call, so nothing kept in the writing object can help.
    // The entries are handed out even when the read fails.
    bool Reads(std::vector<CatalogEntry>* out = nullptr) const
    {
        std::vector<CatalogEntry> entries;
        const bool read = SavedFontCatalog(m_file).Read(entries);
        if (out)
            *out = entries;
        return read;
    }
};

TEST_F(SavedCatalog, ReadsBackWhatWasWritten)
{
    std::vector<CatalogEntry> entries;
    ASSERT_TRUE(Reads(&entries));
    EXPECT_EQ(entries, Entries());
    struct stat st {};
    ASSERT_EQ(::stat(m_file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);   // a cache folder is the user's own
}

// One edit to the sources. The name becomes part of the test's name, so it must keep to letters,
// digits and underscores.
struct Change {
    const char* name;
    std::function<void(const fs::path& config, const fs::path& fonts, const fs::path& missing)> make;
};

// Takes WithParamInterface rather than TestWithParam, because SavedCatalog already derives from
// Test.
class StaleCatalog : public SavedCatalog, public ::testing::WithParamInterface<Change> {};

// Whatever the catalog came from changes: it is read as none, and fontconfig is asked again.
TEST_P(StaleCatalog, IsNotRead)
{
    GetParam().make(m_config, m_fonts, m_missing);
    EXPECT_FALSE(Reads());
}

INSTANTIATE_TEST_SUITE_P(Changes, StaleCatalog, ::testing::Values(
    Change{"ConfigurationEdited", [](auto& config, auto&, auto&) { WriteBytes(config, "<fontconfig><dir>/x</dir></fontconfig>"); }},
    Change{"ConfigurationReplaced", [](auto& config, auto&, auto&) {
        // The replacement holds the same bytes as the file SetUp wrote, so comparing content or
        // size alone would miss it.
        WriteBytes(config.string() + ".new", "<fontconfig/>");
        fs::rename(config.string() + ".new", config);
    }},
    Change{"FontAdded", [](auto&, auto& fonts, auto&) { WriteBytes(fonts / "new.ttf", "font"); }},
    Change{"FolderMade", [](auto&, auto&, auto& missing) { fs::create_directories(missing); }},
    Change{"FolderRemoved", [](auto&, auto& fonts, auto&) { fs::remove_all(fonts); }},
    Change{"VariableSet", [](auto&, auto&, auto&) { ::setenv("FONTCONFIG_FILE", "/elsewhere/fonts.conf", 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A file cut anywhere, or with bytes after its end, is read as none and never read past.
TEST_F(SavedCatalog, ADamagedFileIsNotRead)
{
    const std::string whole = ReadBytes(m_file);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        WriteBytes(m_file, whole.substr(0, length));
        ASSERT_FALSE(Reads()) << "cut at " << length;
    }
    WriteBytes(m_file, whole + "x");
    EXPECT_FALSE(Reads());
    // Swaps the first eight bytes and keeps the length and the rest.
    WriteBytes(m_file, "ZMFONTS0" + whole.substr(8));
    EXPECT_FALSE(Reads());
    // Putting the original bytes back makes the file readable again, so the refusals above came
    // from the damage alone.
    WriteBytes(m_file, whole);
    EXPECT_TRUE(Reads());
}

TEST(CharCoverage, HasEveryCharacterOfItsRangesAndNoOther)
{
    CharCoverage c;
    c.Add(0x41, 0x5A);
    c.Add(0x5B, 0x5B);   // joins the range before it
    c.Add(0x3042, 0x3042);
    // 0x5B directly follows 0x5A, so the first two calls make one range, 0x41 to 0x5B, and 0x3042
    // stands alone as the second.
    EXPECT_EQ(c.Ranges().size(), 2u);
    // Probes both sides of each range's ends, where an off-by-one in the lookup would show.
    for (auto [ch, has] : std::initializer_list<std::pair<char32_t, bool>>{
             {0, false}, {0x40, false}, {0x41, true}, {0x5B, true}, {0x5C, false}, {0x3041, false}, {0x3042, true},
             {0x3043, false}, {0x10FFFF, false}})
        EXPECT_EQ(c.Has(ch), has) << std::hex << static_cast<unsigned>(ch);
    EXPECT_FALSE(CharCoverage{}.Has(0x41));
}

} // namespace
