/*
 * Checks password hashing against fixed answers, from the short legacy key to the salted and
 * repeated SHA hashes, together with the Base64 text they are stored as. Compute gives raw bytes,
 * so its results pass through Base64 before they meet the expected strings. Create draws a new
 * salt, so its result cannot be compared with a constant and is handed to Verify instead. The
 * tests share nothing but the constant salt and need no order.
 */
#include "host/ooxml/password_hash.h"

#include <gtest/gtest.h>

using namespace zm::ooxml;

namespace {

const std::vector<std::uint8_t> kSalt{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST(PasswordHash, LegacyKeysMatchThePublishedExamples)
{
    // A 32-bit key and a 16-bit verifier are separate results, each pinned with its own password.
    EXPECT_EQ(PasswordHash::LegacyKey(u"Example"), 0x64CEED7Eu);
    EXPECT_EQ(PasswordHash::LegacyVerifier(u"password"), 0x83AF);
    // An empty password gives key 0 rather than a failure.
    EXPECT_EQ(PasswordHash::LegacyKey(u""), 0u);
}

struct KnownAnswer {
    const char16_t* password;
    PasswordHash::Flavour flavour;
    const char* hash;
};

class KnownAnswers : public ::testing::TestWithParam<KnownAnswer> {};

// Answers computed independently with Python's hashlib.
TEST_P(KnownAnswers, Sha512With100000Spins)
{
    auto h = PasswordHash::Compute(GetParam().password, GetParam().flavour, "SHA-512", kSalt, 100000);
    EXPECT_EQ(PasswordHash::Base64(h), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(
    Flavours, KnownAnswers,
    ::testing::Values(
        KnownAnswer{u"Quiet.Morning7", PasswordHash::Flavour::Sheet,
                    "okm7xVPX11jFe6FwwBzSepJrLE63ldIxjDFZLpfn0Qtu7Y1IEUoLncey7Ri4sGqVqXBu8khvh1lJobfn9xeY5Q=="},
        KnownAnswer{u"Example", PasswordHash::Flavour::Word,
                    "zSViQTZZkgb6lsOMrmMptQGwJQFzgT20w2v9BTDj/fEq0fzZU/xgF9/oXKRxzRAF1Ce9k7x77MgJpsvdFf0eCA=="}));

// Files from older programs name the other algorithms; answers from Python's hashlib.
TEST(PasswordHash, EveryNamedAlgorithmHashesAsSpecified)
{
    // The digests of 20, 32, 48 and 64 bytes cover each Base64 ending: 48 divides by three and
    // needs no padding, 20 and 32 leave two bytes over and end in one =, 64 leaves one and ends in
    // two.
    const struct {
        const char* algorithm;
        const char* hash;
    } cases[] = {
        {"SHA-1", "ZZbPMR9M3oQkkuCnRUI3qhb/dP8="},
        {"SHA-256", "d3r66jDa5WptWucGfbzvHzqIn0FM4NL593LeoB228QE="},
        {"SHA-384", "Plc7TUTeoq4hCkUYiUw8MQAD/JZWpAucaDA3RC+pwXZLfWKXJiI940MUQ78ERl06"},
        {"SHA-512", "xf/A1evaGbplyL8t1CFf0hdNEenMnmBie4+4tiYhcZHxstKV626Ocf77vy2I6q5PyGNg1+1u5V6vv5T+EXVx0A=="},
    };
    for (const auto& c : cases) {
        // The spin count is part of the result, so another count than 10 invalidates all four
        // strings.
        auto h = PasswordHash::Compute(u"abc", PasswordHash::Flavour::Sheet, c.algorithm, kSalt, 10);
        EXPECT_EQ(PasswordHash::Base64(h), c.hash) << c.algorithm;
        EXPECT_EQ(PasswordHash::FromBase64(c.hash), h) << c.algorithm;
    }
}

TEST(PasswordHash, Base64DecodesOnlyWellFormedText)
{
    // An empty vector is the answer both for malformed text and for empty text, so a caller cannot
    // tell the two apart.
    const struct {
        const char* text;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"QUJD", {'A', 'B', 'C'}},
        {"QUI=", {'A', 'B'}},
        {"QQ==", {'A'}},
        {"QU\r\nJD", {'A', 'B', 'C'}},   // line breaks as some writers wrap long values
        {"QQ==QQ==", {}},                 // padding before the end
        {"Q===", {}},
        {"QUJ", {}},
        {"QU!D", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordHash::FromBase64(c.text), c.bytes) << c.text;
}

TEST(PasswordHash, CreateUsesAFreshSaltAndVerifiesOnlyThePassword)
{
    auto a = PasswordHash::Create(u"秘密pass", PasswordHash::Flavour::Sheet);
    auto b = PasswordHash::Create(u"秘密pass", PasswordHash::Flavour::Sheet);
    EXPECT_EQ(a.algorithmName, "SHA-512");
    EXPECT_EQ(a.spinCount, 100000u);
    EXPECT_EQ(PasswordHash::FromBase64(a.saltValue).size(), 16u);
    // The password is the same, so the salts differ only if each call draws its own.
    EXPECT_NE(a.saltValue, b.saltValue);
    EXPECT_TRUE(PasswordHash::Verify(a, u"秘密pass", PasswordHash::Flavour::Sheet));
    EXPECT_FALSE(PasswordHash::Verify(a, u"秘密Pass", PasswordHash::Flavour::Sheet));
    EXPECT_FALSE(PasswordHash::Verify(a, u"", PasswordHash::Flavour::Sheet));
}

TEST(PasswordHash, HostileStoredValuesDoNotVerify)
{
    HashedPassword bad{"MD5", "AAAA", "AAAA", 1};
    EXPECT_FALSE(PasswordHash::Verify(bad, u"", PasswordHash::Flavour::Sheet));
    // The count still fits an unsigned int, and the stored hash decodes to three bytes, which
    // cannot equal the 64 bytes of a SHA-512 result.
    HashedPassword spins{"SHA-512", "AAAA", "AAAA", 4000000000u};
    EXPECT_FALSE(PasswordHash::Verify(spins, u"", PasswordHash::Flavour::Sheet));
    EXPECT_TRUE(PasswordHash::FromBase64("not base64!").empty());
}

} // namespace
