/*
 * Checks the coder that turns a password into two stored forms and back. The password code is text
 * holding the coded value together with its date and time; the number code writes each code unit
 * of that text as a group of six characters. Setting the plain value or either form brings the
 * other two up to date, and the tests set one and read the others. The coding takes the current
 * time from the clock, so tests that need a known moment put a fake clock in place before they
 * code.
 */
#include "stampbook/CZmStampPassword.h"

#include "platform/com/com_error.h"
#include "platform/system/fake_clock.h"
#include "platform/system/scoped_port.h"

#include "tests/stampbook/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RoundTripCase {
    const char* what;
    std::u16string plain;
};

class PasswordRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PasswordRoundTrip, BothCodedFormsDecodeToThePlainValue)
{
    const std::u16string& plain = GetParam().plain;
    CZmStampPassword coder;
    coder.Password(plain);
    // Date and time take 12 code units whatever the value: abc gives 15 units and 90 digits, an
    // empty value 12 and 72.
    ASSERT_EQ(coder.PasswordCode().size(), plain.size() + 12);
    ASSERT_EQ(coder.NumberCode().size(), 6 * (plain.size() + 12));

    // A new object holds no plain value yet, so what it returns must come from decoding.
    CZmStampPassword byCode;
    byCode.PasswordCode(coder.PasswordCode());
    EXPECT_EQ(byCode.Password(), plain);
    EXPECT_EQ(byCode.NumberCode(), coder.NumberCode());

    CZmStampPassword byNumber;
    byNumber.NumberCode(coder.NumberCode());
    EXPECT_EQ(byNumber.Password(), plain);
    EXPECT_EQ(byNumber.PasswordCode(), coder.PasswordCode());
}

INSTANTIATE_TEST_SUITE_P(Values, PasswordRoundTrip, ::testing::Values(
    RoundTripCase{"empty", u""},
    RoundTripCase{"ascii", u"Quiet.Morning7"},
    RoundTripCase{"every printable", [] {
        std::u16string s;
        for (char16_t c = 32; c < 128; ++c) s += c;
        return s;
    }()},
    RoundTripCase{"japanese", u"承認済み・営業部ﾊﾝｶｸ"},
    RoundTripCase{"range edges", std::u16string{0x0080, 0x00FF, 0x7FFF, 0x8000, 0xFFFF, 0x0000, 0x001F}},
    RoundTripCase{"surrogate pair", u"印🖋"},
    RoundTripCase{"every code unit", [] {
        std::u16string s;
        // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
        // loop.
        for (char32_t c = 0; c <= 0xFFFF; ++c) s += static_cast<char16_t>(c);
        return s;
    }()}),
    CaseName());

using zm::system::Clock;
using zm::system::FakeClock;
using zm::system::ScopedPort;

// Stored files and documents hold these forms: the coding of a value at a
// given moment never changes.
TEST(PasswordCode, IsTheStoredFormatOfThisSystem)
{
    // The code depends on the moment of coding, so the clock must stand still for the fixed
    // strings below to match.
    auto clock = std::make_shared<FakeClock>(zm::system::LocalDateTime{2026, 12, 18, 20, 5, 9, 0});
    ScopedPort<Clock> scoped(clock);
    CZmStampPassword coder;
    coder.Password(u"abc印");
    EXPECT_EQ(coder.PasswordCode(), u"<zN<N/32;\u5BE9<nnWnH");
    EXPECT_EQ(coder.NumberCode(), u"000605001227000782000605000782000471000518000508000598235297"
                                  u"000605001100001100000879001100000722");
}

TEST(PasswordCode, DiffersAtEveryCodingAndShowsNoReadableDate)
{
    auto clock = std::make_shared<FakeClock>(zm::system::LocalDateTime{2026, 12, 18, 23, 59, 59, 0});
    ScopedPort<Clock> scoped(clock);
    CZmStampPassword first;
    first.Password(u"same");
    // One second passes midnight, so both the date and the time change.
    clock->AdvanceSeconds(1);
    CZmStampPassword second;
    second.Password(u"same");
    EXPECT_NE(first.PasswordCode(), second.PasswordCode());
    EXPECT_NE(first.NumberCode(), second.NumberCode());
    EXPECT_EQ(first.PasswordCode().find(u"261218"), std::u16string::npos);
    EXPECT_EQ(first.PasswordCode().find(u"235959"), std::u16string::npos);

    CZmStampPassword a, b;
    a.PasswordCode(first.PasswordCode());
    b.NumberCode(second.NumberCode());
    EXPECT_EQ(a.Password(), b.Password());
}

TEST(PasswordCode, HidesThePlainValue)
{
    CZmStampPassword coder;
    coder.Password(u"secret承認");
    EXPECT_EQ(coder.PasswordCode().find(u"secret"), std::u16string::npos);
    EXPECT_EQ(coder.PasswordCode().find(u"承認"), std::u16string::npos);
}

TEST(NumberCode, CodeUnitsFromHalfTheRangeUpAreNegativeGroups)
{
    CZmStampPassword coder;
    coder.Password(std::u16string{0x8000, 0xFFFF, u'A'});
    // Groups hold signed 16-bit numbers: 0x8000 is -32768 and 0xFFFF is -1, padded to -00001. Six
    // date groups of six characters put the first value group at 36.
    const std::u16string digits = coder.NumberCode();
    // The three value groups follow the six date groups; code units at and
    // above 0x8000 are not substituted.
    EXPECT_EQ(digits.substr(36, 6), u"-32768");
    EXPECT_EQ(digits.substr(42, 6), u"-00001");
    EXPECT_NE(digits[48], u'-');
}

TEST(NumberCode, CheckDigitsAreNotTested)
{
    CZmStampPassword coder;
    coder.Password(u"abc");
    std::u16string digits = coder.NumberCode();
    // The check digit is the sixth of a group. A negative group has none, as the minus sign takes
    // a place and its last digit belongs to the number, so it is left alone. 9 goes to 0 and the
    // rest go up by one, so each check digit changes.
    for (std::size_t i = 5; i < digits.size(); i += 6)
        if (digits[i - 5] != u'-')
            digits[i] = digits[i] == u'9' ? u'0' : static_cast<char16_t>(digits[i] + 1);
    CZmStampPassword reader;
    reader.NumberCode(digits);
    EXPECT_EQ(reader.Password(), u"abc");
}

TEST(NumberCode, AShorterLastGroupIsReadAsFarAsItGoes)
{
    CZmStampPassword coder;
    coder.Password(u"x");
    CZmStampPassword reader;
    // The two digits left over form a group of their own, and 65 is the code unit of A.
    reader.NumberCode(coder.NumberCode() + u"65");
    EXPECT_EQ(reader.PasswordCode(), coder.PasswordCode() + u"A");
}

struct MalformedCase {
    const char* what;
    std::u16string numberCode;
    HRESULT error;
};

class MalformedNumberCode : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedNumberCode, FailsAndKeepsTheEarlierForms)
{
    CZmStampPassword coder;
    coder.Password(u"keep");
    const std::u16string code = coder.PasswordCode();
    try {
        coder.NumberCode(GetParam().numberCode);
        FAIL() << "accepted";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), GetParam().error);
        // A decoded value never reaches an error text.
        EXPECT_EQ(e.Description().find(u"keep"), std::u16string::npos);
    }
    // The rejected number code is kept as given, while the password code and the plain value stay
    // those of the last good coding.
    EXPECT_EQ(coder.NumberCode(), GetParam().numberCode);
    EXPECT_EQ(coder.PasswordCode(), code);
    EXPECT_EQ(coder.Password(), u"keep");
}

// A good first group does not save the input, as in the letters case. 70000 exceeds 0xFFFF and
// -40000 is below -32768. The 66 zeros are 11 readable groups, one short of the 12 for date and
// time, so they fail only at decoding.
INSTANTIATE_TEST_SUITE_P(Groups, MalformedNumberCode, ::testing::Values(
    MalformedCase{"letters", u"00012300abc0", DISP_E_TYPEMISMATCH},
    MalformedCase{"lone minus", u"000650-", DISP_E_TYPEMISMATCH},
    MalformedCase{"spaces", u" 0065000650", DISP_E_TYPEMISMATCH},
    MalformedCase{"too large", u"700000", DISP_E_OVERFLOW},
    MalformedCase{"too small", u"-40000", DISP_E_OVERFLOW},
    MalformedCase{"too short to decode", std::u16string(66, u'0'), E_INVALIDARG}),
    CaseName());

TEST(PasswordCode, ShorterThanItsDateAndTimeFailsAndKeepsThePlainValue)
{
    CZmStampPassword coder;
    coder.Password(u"before");
    const std::u16string digits = coder.NumberCode();
    try {
        coder.PasswordCode(u"elevenunits");
        FAIL() << "accepted";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), E_INVALIDARG);
    }
    // The short code itself is stored before decoding fails; the other two values are not touched.
    EXPECT_EQ(coder.PasswordCode(), u"elevenunits");
    EXPECT_EQ(coder.Password(), u"before");
    EXPECT_EQ(coder.NumberCode(), digits);

    // Exactly 12 units are all date and time, which leaves an empty value and no error.
    coder.PasswordCode(u"twelve units");
    EXPECT_EQ(coder.Password(), u"");
}

} // namespace
