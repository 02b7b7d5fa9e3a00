/*
 * Covers conversion between UTF-16 text and the bytes of ANSI files, in CP932 or UTF-8. Encoding
 * belongs to an AnsiCodePage object with a chosen code set, whereas decoding is static and takes
 * only the bytes, so it must work out the encoding itself. Encoding reports what it cannot
 * represent instead of substituting, while decoding marks broken bytes with U+FFFD. The last group
 * checks how the process environment selects the code set used for writing.
 */
#include "platform/text/ansi_code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using zm::text::AnsiCodePage;

namespace {

struct RoundTripCase {
    const char* name;
    std::u16string text;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the struct's raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class CodePageRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CodePageRoundTrip, Cp932AndUtf8GiveTheTextBack)
{
    const std::u16string& text = GetParam().text;
    for (const AnsiCodePage& cp : {AnsiCodePage::Utf8(), AnsiCodePage::Cp932()}) {
        auto encoded = cp.Encode(text);
        ASSERT_TRUE(encoded.ok) << cp.CodeSet();
        // Decode is not told which code set wrote the bytes, so the same call has to recover the
        // text from both.
        EXPECT_EQ(AnsiCodePage::Decode(encoded.bytes), text) << cp.CodeSet();
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CodePageRoundTrip, ::testing::Values(
    RoundTripCase{"ascii", u"StampCaption=Accounting"},
    RoundTripCase{"kanji", u"山田太郎;経理部:承認"},
    RoundTripCase{"halfwidth_kana", u"現時点ではｼｽﾃﾑ情報を使用できません"},
    RoundTripCase{"fullwidth_and_nec", u"ＭＳ Ｐゴシック①Ⅱ～"},
    RoundTripCase{"empty", u""}));

TEST(CodePage, Cp932BytesAreWhatWindowsWrites)
{
    auto encoded = AnsiCodePage::Cp932().Encode(u"山田ｱ");
    ASSERT_TRUE(encoded.ok);
    // The two kanji take two bytes each, 8E 52 and 93 63, while the half-width kana takes the
    // single byte B1.
    EXPECT_EQ(encoded.bytes, "\x8E\x52\x93\x63\xB1");
}

TEST(CodePage, ReadsTheCommittedCp932File)
{
    // Binary mode keeps the CR LF pairs as they are in the file, since the expected text contains
    // them.
    std::ifstream in(ZM_TEST_DATA "/text/cp932_lines.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(AnsiCodePage::Decode(bytes),
              u"Name=山田太郎\r\nCaption=承認;経理部\r\nKana=ｼｽﾃﾑ情報\r\nSign=①～－\r\n");
}

struct UnmappableCase {
    const char* name;
    std::string codeSet;
    std::u16string text;
    // Index into the UTF-16 text of the first character that fails: in 名前한 the two kanji pass, so
    // it is 2.
    std::size_t failedAt;
};

void PrintTo(const UnmappableCase& c, std::ostream* os) { *os << c.name; }

class Unmappable : public ::testing::TestWithParam<UnmappableCase> {};

TEST_P(Unmappable, IsReportedWithItsPositionAndNeverReplaced)
{
    const UnmappableCase& c = GetParam();
    auto encoded = AnsiCodePage(c.codeSet).Encode(c.text);
    EXPECT_FALSE(encoded.ok);
    EXPECT_EQ(encoded.failedAt, c.failedAt);
    // A failed conversion hands over no partial bytes that a caller could write by mistake.
    EXPECT_TRUE(encoded.bytes.empty());
    EXPECT_FALSE(encoded.error.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, Unmappable, ::testing::Values(
    // A password holding a character outside CP932 must not come back as "?".
    UnmappableCase{"emoji_in_cp932", "cp932", u"pass\U0001F600word", 4},
    UnmappableCase{"hangul_in_cp932", "CP932", u"名前한", 2},
    // These convert, but read back as "\\" and U+FF5E: as good as replaced.
    UnmappableCase{"yen_sign_in_cp932", "cp932", u"Pass¥100", 4},
    UnmappableCase{"wave_dash_in_cp932", "cp932", u"9時〜17時", 2},
    UnmappableCase{"lone_surrogate_in_utf8", "UTF-8", std::u16string(u"ab") + char16_t(0xD800) + u"c", 2},
    UnmappableCase{"unknown_code_set", "no-such-code-set", u"a", 0}));

TEST(CodePage, BrokenBytesReadAsReplacementCharacters)
{
    // Neither UTF-8 nor complete CP932: a lead byte cut off at the end.
    EXPECT_EQ(AnsiCodePage::Decode("\x8E\x52\x93"), u"山\uFFFD");
}

TEST(CodePage, Utf8ByteOrderMarkIsDropped)
{
    EXPECT_EQ(AnsiCodePage::Decode("\xEF\xBB\xBFKey=値"), u"Key=値");
}

struct SettingCase {
    const char* value;   // nullptr: unset
    const char* lang;
    std::string codeSet;
};

class CodePageSetting : public ::testing::TestWithParam<SettingCase> {};

// System() takes its choice from the environment, so the variables are set before the call. The
// name is copied and both variables are removed before the check, so that a failure leaves nothing
// behind for later tests.
TEST_P(CodePageSetting, ChoosesTheWritingCodeSet)
{
    const SettingCase& c = GetParam();
    if (c.value) setenv("PERLINDE_FILE_CODEPAGE", c.value, 1); else unsetenv("PERLINDE_FILE_CODEPAGE");
    setenv("LC_ALL", c.lang, 1);
    std::string got = AnsiCodePage::System().CodeSet();
    unsetenv("PERLINDE_FILE_CODEPAGE");
    unsetenv("LC_ALL");
    EXPECT_EQ(got, c.codeSet);
}

INSTANTIATE_TEST_SUITE_P(Settings, CodePageSetting, ::testing::Values(
    SettingCase{"cp932", "C", "CP932"},
    SettingCase{"Windows-31J", "C", "CP932"},
    SettingCase{"utf8", "C", "UTF-8"},
    SettingCase{nullptr, "C", "UTF-8"},          // no locale: UTF-8, not ASCII
    SettingCase{"", "C", "UTF-8"}));

} // namespace
