/*
 * Checks how a requested font face is mapped to an installed one, by a built-in table and by
 * entries in the registry. Each test has a temporary registry root in place before it writes under
 * kKey or asks for a face. Usable entries win over the table; unusable ones and a damaged hive
 * leave the table's answer standing.
 */
#include "platform/gdi/font_engine.h"
#include "platform/gdi/font_substitutes.h"
#include "platform/registry/registry_key.h"
#include "platform/text/utf.h"
#include "tests/platform/registry/registry_root.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using zm::gdi::FontSubstitutes;

namespace {

constexpr std::u16string_view kKey = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";

struct UserEntryCase {
    const char* what;
    std::vector<std::pair<std::u16string, RegValue>> values;   // written to the key
    std::u16string face;                                        // asked for
    // Without a value, neither the registry nor the table knows the face.
    std::optional<std::u16string> installed;                    // answered
};
void PrintTo(const UserEntryCase& c, std::ostream* os) { *os << c.what; }

class UserFontSubstitutes : public ::testing::TestWithParam<UserEntryCase> {
protected:
    // Built before the test body runs, so the keys written there go to this root.
    TemporaryRegistryRoot root;
};

TEST_P(UserFontSubstitutes, ExtendTheBuiltInTable)
{
    const UserEntryCase& c = GetParam();
    // With no values the key is not even created, so the first two cases cover a missing key and
    // not an empty one.
    if (!c.values.empty()) {
        RegistryKey key;
        ASSERT_TRUE(RegistryKey::Create(HKEY_LOCAL_MACHINE, kKey, KEY_ALL_ACCESS, key));
        for (const auto& [name, value] : c.values)
            ASSERT_TRUE(key.SetValue(name, value));
    }
    EXPECT_EQ(FontSubstitutes::Lookup(c.face), c.installed);
}

// A number after the comma is a character set and is cut from both sides: "Old Seal,128" serves
// "Old Seal" and gives "IPAGothic". In "Seal, Square" the comma is followed by text and stays.
// Case is ignored for full-width letters as well.
INSTANTIATE_TEST_SUITE_P(Entries, UserFontSubstitutes, ::testing::Values(
    UserEntryCase{"no key: the built-in table", {}, u"MS Gothic", u"IPAGothic"},
    UserEntryCase{"no key, unknown face", {}, u"Zelmarc Seal", std::nullopt},
    UserEntryCase{"a new face", {{u"Zelmarc Seal", RegValue::String(u"IPAMincho")}}, u"Zelmarc Seal", u"IPAMincho"},
    UserEntryCase{"without regard to case", {{u"Ｚｅｌｍａｒｃ", RegValue::String(u"IPAMincho")}}, u"ｚｅｌｍａｒｃ",
                  u"IPAMincho"},
    UserEntryCase{"overrides the table", {{u"MS Gothic", RegValue::String(u"IPAMincho")}}, u"ms gothic", u"IPAMincho"},
    UserEntryCase{"the table still serves other faces", {{u"MS Gothic", RegValue::String(u"IPAMincho")}}, u"MS Mincho",
                  u"IPAMincho"},
    UserEntryCase{"character sets are left aside", {{u"Old Seal,128", RegValue::String(u"IPAGothic,128")}}, u"Old Seal",
                  u"IPAGothic"},
    UserEntryCase{"a comma inside a name stays", {{u"Seal, Square", RegValue::String(u"IPAGothic")}}, u"Seal, Square",
                  u"IPAGothic"},
    UserEntryCase{"an empty substitute is no entry", {{u"MS Gothic", RegValue::String(u"")}}, u"MS Gothic", u"IPAGothic"},
    UserEntryCase{"a number is no entry", {{u"MS Gothic", RegValue::Dword(1)}}, u"MS Gothic", u"IPAGothic"}));

TEST(UserFontSubstitutes, ADamagedHiveLeavesTheBuiltInTable)
{
    // These tests take no parameter and so do not use the fixture; each holds a root of its own.
    TemporaryRegistryRoot root;
    TemporaryRegistryRoot::WriteFile(root.Hive("HKEY_LOCAL_MACHINE"), "not a hive\n");
    EXPECT_EQ(FontSubstitutes::Lookup(u"MS Gothic"), u"IPAGothic");
}

TEST(UserFontSubstitutes, TheFontEngineDrawsWithTheUsersChoice)
{
    TemporaryRegistryRoot root;
    RegistryKey key;
    ASSERT_TRUE(RegistryKey::Create(HKEY_LOCAL_MACHINE, kKey, KEY_ALL_ACCESS, key));
    ASSERT_TRUE(key.SetString(u"承認印書体", u"IPAMincho"));
    // An unknown face would fall back to IPAPGothic, so IPAMincho shows that the entry reached the
    // shared engine.
    EXPECT_EQ(zm::gdi::FontEngine::Instance().ResolveFamily(u"承認印書体", zm::gdi::kShiftJisCharset), u"IPAMincho");
}

} // namespace
