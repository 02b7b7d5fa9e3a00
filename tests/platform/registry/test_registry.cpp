/*
 * Checks a registry kept as REGEDIT4 text, one .reg file per hive, from the parser up to key
 * handles and transactions. The fixtures own a temporary root, so their tests begin without any
 * hive file. Tests change the registry through RegistryKey or RegistryTransaction, or plant a file
 * by hand, and then look at it through another handle, a fresh parse or a byte comparison. The
 * store is one instance for the whole process and its root comes from the environment, so a test
 * that alters either has to put it back for the next one.
 */
#include "platform/fso/file_status.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/registry_key.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_transaction.h"
#include "tests/platform/registry/registry_root.h"

#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Registry : ::testing::Test {
    TemporaryRegistryRoot root;

    static RegistryKey CreateKey(RegRoot r, std::u16string_view path)
    {
        RegistryKey key;
        ComResult res = RegistryKey::Create(r, path, KEY_ALL_ACCESS, key);
        EXPECT_TRUE(res) << zm::text::ToUtf8(res.description);
        return key;
    }
    // A key that cannot be opened gives "<missing>", which no test stores, so its absence cannot
    // pass for an empty value.
    static std::u16string ReadString(RegRoot r, std::u16string_view path, std::u16string_view name)
    {
        RegistryKey key;
        std::u16string text = u"<missing>";
        if (RegistryKey::Open(r, path, KEY_READ, key)) (void)key.QueryString(name, text);
        return text;
    }
};

struct ValueCase {
    const char* name;
    RegValue value;
};
// GoogleTest finds this by argument type and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class RegistryValues : public ::testing::TestWithParam<ValueCase> {
protected:
    TemporaryRegistryRoot root;
};

TEST_P(RegistryValues, ReadBackExactlyFromTheHiveFile)
{
    const RegValue& value = GetParam().value;
    RegistryKey key;
    ASSERT_TRUE(RegistryKey::Create(HKEY_CURRENT_USER, u"Software\\Zelmarc\\Test", KEY_WRITE, key));
    ASSERT_TRUE(key.SetValue(u"Item", value));
    ASSERT_TRUE(key.SetValue(u"", RegValue::String(u"default")));

    // What another process would read: the file parsed afresh.
    std::string path = root.Hive("HKEY_CURRENT_USER");
    RegistryNode parsed;
    ComResult r = RegistryFile::Parse(TemporaryRegistryRoot::ReadFile(path), u"HKEY_CURRENT_USER", path, parsed);
    ASSERT_TRUE(r) << zm::text::ToUtf8(r.description);
    // Find is given other letter cases than the key was made with. The values map is searched
    // directly, so the name must already be folded: "Item" is filed under "ITEM".
    const RegistryNode* node = parsed.Find({u"software", u"ZELMARC", u"Test"});
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->values.count(u"ITEM"), 1u);
    EXPECT_EQ(node->values.at(u"ITEM").value, value);
    EXPECT_EQ(node->values.at(u"").value, RegValue::String(u"default"));

    RegValue read;
    ASSERT_TRUE(key.QueryValue(u"item", read));
    EXPECT_EQ(read, value);
}

// Keeps the low byte of i * 37: 0, 37, 74 and so on up to 222, then 3. As 37 is odd, no value
// repeats within 256 bytes, so a lost or swapped byte among the 200 shows.
std::vector<std::uint8_t> Bytes(std::size_t n)
{
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 37);
    return b;
}

// The strings strain the text format. One ends in a backslash, which unescaped would swallow the
// closing quote; line breaks would split the entry; a lone surrogate has no valid UTF-8 form and
// must still come back unchanged. The empty string and the empty binary must keep their types.
INSTANTIATE_TEST_SUITE_P(Types, RegistryValues, ::testing::Values(
    ValueCase{"Japanese", RegValue::String(u"Word アドイン電子スタンプ ﾌﾟﾛﾊﾟﾃｨ(&P)..., 0, 2")},
    ValueCase{"QuotesAndBackslashes", RegValue::String(u"C:\\Program Files\\\"x\"\\")},
    ValueCase{"Empty", RegValue::String(u"")},
    ValueCase{"ControlCharacters", RegValue::String(u"line1\r\nline2\t")},
    ValueCase{"LoneSurrogate", RegValue::String(std::u16string(u"a") + char16_t(0xD800) + u"b")},
    ValueCase{"Expandable", RegValue::ExpandString(u"%USERPROFILE%\\AppData\\Roaming")},
    ValueCase{"Dword", RegValue::Dword(0xDEADBEEF)},
    ValueCase{"Binary", RegValue::Binary(Bytes(200))},
    ValueCase{"EmptyBinary", RegValue::Binary({})}));

TEST_F(Registry, KeysAreFoundWithoutRegardToCaseAndEnumerateInOrder)
{
    RegistryKey key = CreateKey(HKEY_CURRENT_USER, u"Software\\Zelmarc");
    for (auto* name : {u"beta", u"Alpha", u"gamma"}) CreateKey(HKEY_CURRENT_USER, std::u16string(u"Software\\Zelmarc\\") + name);
    ASSERT_TRUE(key.SetString(u"Zed", u"1"));
    ASSERT_TRUE(key.SetValue(u"abc", RegValue::Dword(2)));

    RegistryKey same;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, u"SOFTWARE\\zelmarc\\", KEY_READ, same));
    std::vector<std::u16string> names;
    ASSERT_TRUE(same.EnumKeys(names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));
    ASSERT_TRUE(same.EnumValues(names));
    // By character code Z (0x5A) comes before a (0x61), so abc in first place shows that names are
    // ordered without regard to case.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"abc", u"Zed"}));
    std::uint32_t d = 0;
    EXPECT_TRUE(same.QueryDword(u"ABC", d));
    EXPECT_EQ(d, 2u);
    std::u16string s;
    // A value of the wrong type has its own error code, while a value that is not there shares the
    // code of a missing key.
    EXPECT_EQ(same.QueryString(u"abc", s).hr, REGDB_E_INVALIDVALUE);
    EXPECT_EQ(same.QueryString(u"none", s).hr, REGDB_E_KEYMISSING);

    RegistryKey missing;
    ComResult r = RegistryKey::Open(HKEY_CURRENT_USER, u"Software\\Nobody", KEY_READ, missing);
    EXPECT_EQ(r.hr, REGDB_E_KEYMISSING);
    EXPECT_NE(r.description.find(u"HKEY_CURRENT_USER\\Software\\Nobody"), std::u16string::npos);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(RegistryKey::Open(HKEY_CURRENT_USER, u"Software\\\\X", KEY_READ, missing).hr, E_INVALIDARG);
    // Names the hive file could not hold exactly are refused, not altered.
    EXPECT_EQ(key.SetString(u"tab\there", u"x").hr, E_INVALIDARG);
    // A lone surrogate is refused in a name although it is accepted in a value.
    EXPECT_EQ(key.SetString(std::u16string(1, char16_t(0xDC00)), u"x").hr, E_INVALIDARG);
    EXPECT_EQ(RegistryKey::Create(HKEY_CURRENT_USER, std::u16string(u"Software\\") + char16_t(0xD800), KEY_WRITE, missing).hr,
              E_INVALIDARG);
}

// made is the name created first, asked the one looked up afterwards, and same says whether the
// two must be one entry.
struct NameCase {
    std::u16string made;
    std::u16string asked;
    bool same;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << zm::text::ToUtf8(c.made) << " / " << zm::text::ToUtf8(c.asked); }

class RegistryNames : public ::testing::TestWithParam<NameCase> {
protected:
    TemporaryRegistryRoot root;
};

TEST_P(RegistryNames, KeysAndValuesMatchUnderTheOneFoldingRule)
{
    const NameCase& c = GetParam();
    const std::u16string parentPath = u"Software\\Zelmarc\\";
    RegistryKey key;
    ASSERT_TRUE(RegistryKey::Create(HKEY_CURRENT_USER, parentPath + c.made, KEY_ALL_ACCESS, key));
    ASSERT_TRUE(key.SetString(c.made, u"v"));

    RegistryKey again;
    EXPECT_EQ(RegistryKey::Open(HKEY_CURRENT_USER, parentPath + c.asked, KEY_READ, again).Succeeded(), c.same);
    std::u16string text;
    EXPECT_EQ(key.QueryString(c.asked, text).Succeeded(), c.same);
    // A second name that folds alike is the same key: one entry, in the case it was made with.
    ASSERT_TRUE(RegistryKey::Create(HKEY_CURRENT_USER, parentPath + c.asked, KEY_ALL_ACCESS, again));
    RegistryKey parent;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, parentPath, KEY_READ, parent));
    std::vector<std::u16string> names;
    ASSERT_TRUE(parent.EnumKeys(names));
    // For a folding pair the second Create opens the first key, so one entry remains, spelled as
    // it was made. For ABC and its full-width form it adds a key, and the name with the smaller
    // code units comes first.
    EXPECT_EQ(names.size(), c.same ? 1u : 2u);
    EXPECT_EQ(names.front(), c.same ? c.made : std::min(c.made, c.asked));
}

// The lower-case Greek name ends in the ordinary σ, not the word-final ς. The kanji have no case,
// so that pair simply has to match itself.
INSTANTIATE_TEST_SUITE_P(Names, RegistryNames, ::testing::Values(
    NameCase{u"Zelmarc", u"ZELMARC", true},
    NameCase{u"ÄBC", u"äbc", true},
    NameCase{u"ＭＳ Ｐゴシック", u"ｍｓ ｐゴシック", true},   // full-width Latin
    NameCase{u"ΣΦΡΑΓΙΣ", u"σφραγισ", true},
    NameCase{u"ABC", u"ＡＢＣ", false},                     // width is not case
    NameCase{u"印鑑", u"印鑑", true}));

TEST_F(Registry, DeletionOfValuesAndTrees)
{
    RegistryKey top = CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Top");
    RegistryKey child = CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Top\\Child\\Grand");
    ASSERT_TRUE(top.SetString(u"v", u"x"));
    ASSERT_TRUE(child.SetString(u"", u"y"));

    ASSERT_TRUE(top.DeleteValue(u"V"));
    EXPECT_EQ(top.DeleteValue(u"v").hr, REGDB_E_KEYMISSING);

    ASSERT_TRUE(top.DeleteTree(u"child"));
    RegistryKey gone;
    EXPECT_EQ(RegistryKey::Open(HKEY_LOCAL_MACHINE, u"Software\\Top\\Child", KEY_READ, gone).hr, REGDB_E_KEYMISSING);
    // A handle to a deleted key does not bring it back.
    EXPECT_EQ(child.SetString(u"", u"again").hr, REGDB_E_KEYMISSING);
    // This would succeed if the refused write above had brought the key back.
    EXPECT_EQ(top.DeleteTree(u"Child").hr, REGDB_E_KEYMISSING);

    CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Top\\Other");
    ASSERT_TRUE(top.SetString(u"w", u"z"));
    // An empty path clears the key itself, subkeys and values alike, but keeps the key: the same
    // handle is still able to enumerate it.
    ASSERT_TRUE(top.DeleteTree(u""));
    std::vector<std::u16string> names;
    ASSERT_TRUE(top.EnumKeys(names));
    EXPECT_TRUE(names.empty());
    ASSERT_TRUE(top.EnumValues(names));
    EXPECT_TRUE(names.empty());
}

TEST_F(Registry, ReadOnlyOpenRefusesEveryWrite)
{
    RegistryKey writable = CreateKey(HKEY_CURRENT_USER, u"Software\\Ro\\Sub");
    ASSERT_TRUE(writable.SetString(u"keep", u"1"));
    std::string before = TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_CURRENT_USER"));

    RegistryKey key;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, u"Software\\Ro", KEY_READ, key));
    // The four calls run while the list is built. "keep" is a value of Sub, not of Ro, so access
    // has to be checked before the value is looked up, or the second call would report it missing.
    for (ComResult r : {key.SetString(u"new", u"2"), key.DeleteValue(u"keep"), key.DeleteTree(u"Sub"), key.DeleteTree(u"")}) {
        EXPECT_EQ(r.hr, E_ACCESSDENIED);
        EXPECT_NE(r.description.find(u"HKEY_CURRENT_USER\\Software\\Ro"), std::u16string::npos);
    }
    EXPECT_EQ(TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_CURRENT_USER")), before);
}

TEST_F(Registry, ClassesRootMergesUserOverMachine)
{
    RegistryKey machine = CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Classes\\Both");
    ASSERT_TRUE(machine.SetString(u"", u"machine"));
    ASSERT_TRUE(machine.SetString(u"OnlyMachine", u"m"));
    CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Classes\\Both\\FromMachine");
    RegistryKey user = CreateKey(HKEY_CURRENT_USER, u"Software\\Classes\\Both");
    ASSERT_TRUE(user.SetString(u"", u"user"));
    CreateKey(HKEY_CURRENT_USER, u"Software\\Classes\\Both\\FromUser");

    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, u"Both", u""), u"user");
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, u"Both", u"OnlyMachine"), u"m");
    RegistryKey both;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CLASSES_ROOT, u"Both", KEY_ALL_ACCESS, both));
    std::vector<std::u16string> names;
    ASSERT_TRUE(both.EnumKeys(names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"FromMachine", u"FromUser"}));

    // A write lands where the key exists for the user, else on the machine.
    ASSERT_TRUE(both.SetString(u"Written", u"w"));
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\Classes\\Both", u"Written"), u"w");
    // NewClass exists in neither hive, so the view creates it on the machine.
    CreateKey(HKEY_CLASSES_ROOT, u"NewClass").SetString(u"", u"n");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, u"Software\\Classes\\NewClass", u""), u"n");

    // Deleting through the view removes both copies.
    RegistryKey classes;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CLASSES_ROOT, u"", KEY_ALL_ACCESS, classes));
    ASSERT_TRUE(classes.DeleteTree(u"Both"));
    // Had only the user's copy been deleted, the machine's would show through and this open would
    // succeed.
    EXPECT_EQ(RegistryKey::Open(HKEY_CLASSES_ROOT, u"Both", KEY_READ, both).hr, REGDB_E_KEYMISSING);
}

struct BadHive {
    const char* name;
    std::string text;
};
void PrintTo(const BadHive& c, std::ostream* os) { *os << c.name; }

class UnparsableHive : public ::testing::TestWithParam<BadHive> {
protected:
    TemporaryRegistryRoot root;
};

TEST_P(UnparsableHive, IsReportedAndNeverOverwritten)
{
    std::string path = root.Hive("HKEY_CURRENT_USER");
    TemporaryRegistryRoot::WriteFile(path, GetParam().text);

    RegistryKey key;
    ComResult r = RegistryKey::Open(HKEY_CURRENT_USER, u"Software", KEY_READ, key);
    EXPECT_EQ(r.hr, REGDB_E_READREGDB);
    EXPECT_NE(r.description.find(zm::text::FromUtf8(path)), std::u16string::npos) << zm::text::ToUtf8(r.description);

    // Create has to read the hive before adding to it. Starting from an empty tree instead would
    // replace the damaged file with one that holds nothing but the new key.
    EXPECT_EQ(RegistryKey::Create(HKEY_CURRENT_USER, u"Software\\New", KEY_WRITE, key).hr, REGDB_E_READREGDB);
    RegistryTransaction tx;
    tx.SetString(HKEY_LOCAL_MACHINE, u"Software\\Fine", u"", u"x");   // the other hive is not written either
    // The transaction names only the machine hive, yet it fails because the user hive cannot be
    // read.
    EXPECT_EQ(tx.Commit().hr, REGDB_E_READREGDB);
    EXPECT_EQ(TemporaryRegistryRoot::ReadFile(path), GetParam().text);
    EXPECT_FALSE(std::filesystem::exists(root.Hive("HKEY_LOCAL_MACHINE")));
}

// An empty file does not count as an empty hive, a value needs a key line before it, and the key
// line must name the hive being read. A dword takes eight digits, not two, and the byte 0x82
// cannot start a UTF-8 character.
INSTANTIATE_TEST_SUITE_P(Files, UnparsableHive, ::testing::Values(
    BadHive{"EmptyFile", ""},
    BadHive{"NoHeader", "[HKEY_CURRENT_USER\\Software]\n"},
    BadHive{"ValueBeforeKey", "REGEDIT4\n\n\"a\"=\"b\"\n"},
    BadHive{"OtherHive", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n"},
    BadHive{"BadDword", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"a\"=dword:12\n"},
    BadHive{"UnclosedString", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"a\"=\"b\n"},
    BadHive{"NotUtf8", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"a\"=\"\x82\xA0\"\n"},
    BadHive{"BadHex", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"a\"=hex:0g\n"}));

TEST_F(Registry, HandWrittenHiveWithContinuationsReads)
{
    // Combines CRLF line ends, a comment line, and a hex list that a backslash carries over to an
    // indented second line. The two parts must join into the bytes 1, 2, 3, and the doubled
    // backslashes in PATH must become single ones.
    TemporaryRegistryRoot::WriteFile(root.Hive("HKEY_LOCAL_MACHINE"),
        "REGEDIT4\r\n\r\n; comment\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
        "\"PATH\"=\"C:\\\\Program Files\\\\msinfo32.exe\"\r\n\"Bin\"=hex:01,02,\\\r\n  03\r\n");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", u"PATH"),
              u"C:\\Program Files\\msinfo32.exe");
    RegistryKey key;
    ASSERT_TRUE(RegistryKey::Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", KEY_READ, key));
    RegValue v;
    ASSERT_TRUE(key.QueryValue(u"Bin", v));
    EXPECT_EQ(v, RegValue::Binary({1, 2, 3}));
}

// Key lines in any order, repeated, or in another letter case name the one tree a key at a
// time would make; values land in the key their line follows.
TEST(RegistryFileParse, KeyLinesOutOfTreeOrderBuildTheSameTree)
{
    // The fourth key line spells its parents in another case, so E must land under the existing
    // A\B and the spelling seen first must stay. The last line gives a value to a key that so far
    // existed only as a parent.
    const std::string text =
        "REGEDIT4\n\n"
        "[HKEY_CURRENT_USER\\Software\\A\\B]\n\"b\"=\"1\"\n"
        "[HKEY_CURRENT_USER\\Software\\C]\n\"c\"=\"2\"\n"
        "[HKEY_CURRENT_USER\\Software\\A\\D]\n\"d\"=\"3\"\n"
        "[hkey_current_user\\SOFTWARE\\a\\b\\E]\n\"e\"=\"4\"\n"
        "[HKEY_CURRENT_USER\\Software\\A\\B]\n\"b2\"=\"5\"\n"
        "[HKEY_CURRENT_USER\\Software]\n\"s\"=\"6\"\n";
    RegistryNode parsed;
    ASSERT_TRUE(RegistryFile::Parse(text, u"HKEY_CURRENT_USER", "test.reg", parsed));

    RegistryNode expected;
    // Builds the expected tree without the parser, one key at a time. The map is keyed by the
    // folded name, and the name as written is kept next to the value.
    auto put = [&](std::vector<std::u16string> path, const std::u16string& name, const std::u16string& value) {
        expected.Make(path).values[RegistryNode::Fold(name)] = {name, RegValue::String(value)};
    };
    put({u"Software", u"A", u"B"}, u"b", u"1");
    put({u"Software", u"C"}, u"c", u"2");
    put({u"Software", u"A", u"D"}, u"d", u"3");
    put({u"Software", u"A", u"B", u"E"}, u"e", u"4");
    put({u"Software", u"A", u"B"}, u"b2", u"5");
    put({u"Software"}, u"s", u"6");
    EXPECT_TRUE(parsed == expected);
    EXPECT_EQ(RegistryFile::Format(parsed, u"HKEY_CURRENT_USER"), RegistryFile::Format(expected, u"HKEY_CURRENT_USER"));
}

TEST_F(Registry, TransactionAppliesAllOrNothing)
{
    RegistryTransaction ok;
    ok.SetString(HKEY_CURRENT_USER, u"Software\\A", u"", u"a");
    ok.SetValue(HKEY_LOCAL_MACHINE, u"Software\\B", u"n", RegValue::Dword(1));
    ASSERT_TRUE(ok.Commit());
    std::string user = TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_CURRENT_USER"));
    std::string machine = TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_LOCAL_MACHINE"));

    RegistryTransaction failing;
    // The delete and the first write are valid and concern different hives. The empty key name in
    // the third step must keep both of them from taking effect.
    failing.DeleteTree(HKEY_CURRENT_USER, u"Software\\A");
    failing.SetString(HKEY_LOCAL_MACHINE, u"Software\\C", u"", u"c");
    failing.SetString(HKEY_LOCAL_MACHINE, u"Software\\\\Broken", u"", u"x");   // empty key name
    ComResult r = failing.Commit();
    EXPECT_EQ(r.hr, E_INVALIDARG);
    EXPECT_EQ(TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_CURRENT_USER")), user);
    EXPECT_EQ(TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_LOCAL_MACHINE")), machine);
    // Asks the store, not the file: the refused delete must not linger in the tree it holds in
    // memory either.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\A", u""), u"a");
}

// A rename that fails after the other hive was replaced: both hives stay as they were.
class FailingRename : public RegistryFileSteps {
public:
    explicit FailingRename(std::string hive) : m_hive(std::move(hive)) {}
    ComResult Rename(const std::string& from, const std::string& to) override
    {
        // Fails only the step that moves a temporary file onto the chosen hive. Other renames go
        // to the real step, so the store can still put the first hive back.
        if (to == m_hive && from.find(".tmp.") != std::string::npos)
            return zm::fso::FileFailure(EIO, to, zm::fso::FileAccess::Write);
        return RegistryFileSteps::Rename(from, to);
    }

private:
    std::string m_hive;
};

TEST_F(Registry, AWriteFailingAtTheSecondHiveLeavesBothAsTheyWere)
{
    RegistryTransaction first;
    first.SetString(HKEY_CURRENT_USER, u"Software\\A", u"", u"a");
    first.SetString(HKEY_LOCAL_MACHINE, u"Software\\B", u"", u"b");
    ASSERT_TRUE(first.Commit());
    const std::string user = TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_CURRENT_USER"));
    const std::string machine = TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_LOCAL_MACHINE"));

    FailingRename steps(root.Hive("HKEY_LOCAL_MACHINE"));
    // The store is handed a pointer to a local object, so it must be reset after the commit,
    // before steps goes out of scope and before another test uses the same store.
    RegistryStore::Instance().SetFileSteps(&steps);
    RegistryTransaction second;
    second.SetString(HKEY_CURRENT_USER, u"Software\\A", u"", u"changed");
    second.SetString(HKEY_LOCAL_MACHINE, u"Software\\B", u"", u"changed");
    ComResult r = second.Commit();
    RegistryStore::Instance().SetFileSteps(nullptr);

    EXPECT_EQ(r.hr, REGDB_E_WRITEREGDB);
    EXPECT_EQ(TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_CURRENT_USER")), user);
    EXPECT_EQ(TemporaryRegistryRoot::ReadFile(root.Hive("HKEY_LOCAL_MACHINE")), machine);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\A", u""), u"a");
    // Nothing of the attempt is left beside the hives.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(root.Hive("HKEY_CURRENT_USER")).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".reg."), std::string::npos) << entry.path();
}

TEST_F(Registry, ConcurrentWritersLoseNoKeys)
{
    constexpr int kWriters = 6;
    constexpr int kKeysEach = 25;
    // The parent has the hives cached before the others write.
    CreateKey(HKEY_CURRENT_USER, u"Software\\Race").SetString(u"", u"start");
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        // A child starts with a copy of the parent's cached hives. If it wrote from that copy, not
        // from the file as it stands now, it would erase the keys other processes had added
        // meanwhile.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int k = 0; k < kKeysEach; ++k) {
                std::u16string name = zm::text::FromUtf8("Software\\Race\\W" + std::to_string(w) + "K" + std::to_string(k));
                RegistryKey key;
                // Odd writers use the user hive. Even ones go through the classes view, and as the
                // user has no such class their keys land on the machine, so three processes
                // compete for each hive. After one failure ok stays false and the remaining keys
                // are skipped.
                ok = ok && RegistryKey::Create(w % 2 ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT, name, KEY_WRITE, key) &&
                     key.SetValue(u"n", RegValue::Dword(static_cast<std::uint32_t>(k)));
            }
            // _exit runs no destructors. An ordinary exit from the test would let the child's copy
            // of the fixture delete the folder the other processes are still using.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int w = 0; w < kWriters; ++w) {
        RegistryKey key;
        RegRoot r = w % 2 ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT;
        for (int k = 0; k < kKeysEach; ++k) {
            std::u16string name = zm::text::FromUtf8("Software\\Race\\W" + std::to_string(w) + "K" + std::to_string(k));
            // The parent cached the hives before these keys were written, so finding them means it
            // noticed that the files had changed.
            ASSERT_TRUE(RegistryKey::Open(r, name, KEY_READ, key)) << w << " " << k;
            // 99 lies outside the stored range of 0 to 24, so a value that was not read cannot
            // pass for a right one.
            std::uint32_t n = 99;
            EXPECT_TRUE(key.QueryDword(u"n", n));
            EXPECT_EQ(n, static_cast<std::uint32_t>(k));
        }
    }
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, u"Software\\Race", u""), u"start");
    // No temporary file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(root.Path()))
        EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << entry.path();
}

TEST_F(Registry, ShellFoldersAnswerTheConfigurationFolderUntilWritten)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may change the text that getenv points to. Afterwards saved only tells
    // a variable that was unset from one that was empty.
    std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/home/someone/.cfg", 1);
    const std::u16string shell = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    const std::u16string user = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, shell, u"AppData"), u"/home/someone/.cfg");
    RegistryKey key;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, user, KEY_READ | KEY_WRITE, key));
    RegValue v;
    ASSERT_TRUE(key.QueryValue(u"AppData", v));
    EXPECT_EQ(v, RegValue::ExpandString(u"/home/someone/.cfg"));
    EXPECT_FALSE(std::filesystem::exists(root.Hive("HKEY_CURRENT_USER")));   // reading writes nothing

    // Once written, the stored value takes the place of the computed one and reads back with
    // %USERPROFILE% unexpanded.
    ASSERT_TRUE(key.SetValue(u"AppData", RegValue::ExpandString(u"%USERPROFILE%\\AppData\\Roaming")));
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, user, u"AppData"), u"%USERPROFILE%\\AppData\\Roaming");
    if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST(RegistryRoot, DefaultsToTheUserConfigurationFolder)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    std::string keep = saved ? saved : "";
    // Must be absent for the default to apply: when it is set it wins over XDG_CONFIG_HOME, as the
    // second check shows.
    unsetenv("PERLINDE_REGISTRY_ROOT");
    setenv("XDG_CONFIG_HOME", "/tmp/zm-config", 1);
    EXPECT_EQ(RegistryStore::RootFolder(), "/tmp/zm-config/Zelmarc/registry");
    setenv("PERLINDE_REGISTRY_ROOT", "/tmp/elsewhere", 1);
    EXPECT_EQ(RegistryStore::RootFolder(), "/tmp/elsewhere");
    unsetenv("PERLINDE_REGISTRY_ROOT");
    if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

} // namespace

namespace {

// A hive that is no file must neither hang the reader (a FIFO) nor grow it without end
// (a link to /dev/zero); it is reported and left alone.
class HiveThatIsNoFile : public ::testing::TestWithParam<const char*> {
protected:
    TemporaryRegistryRoot root;
};

TEST_P(HiveThatIsNoFile, IsReportedWithoutReadingIt)
{
    std::string path = root.Hive("HKEY_CURRENT_USER");
    // An ordinary open of a FIFO for reading waits for a writer, and here there is none, so the
    // kind of file has to be found out without such an open.
    if (std::string(GetParam()) == "fifo")
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else
        std::filesystem::create_symlink("/dev/zero", path);
    RegistryKey key;
    ComResult r = RegistryKey::Open(HKEY_CURRENT_USER, u"Software", KEY_READ, key);
    EXPECT_EQ(r.hr, REGDB_E_READREGDB);
    // A hive that fails to parse gives the same error code, so only the message shows that the
    // kind of file was the reason.
    EXPECT_NE(zm::text::ToUtf8(r.description).find("not a regular file"), std::string::npos)
        << zm::text::ToUtf8(r.description);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HiveThatIsNoFile, ::testing::Values("fifo", "link_to_dev_zero"));

} // namespace
