/*
 * Computes and checks protection password hashes in the salted, iterated form and in the short
 * legacy form. Create draws a salt and calls Compute; Verify decodes the stored salt and hash,
 * calls Compute with the stored settings and compares. For the Word flavour Compute first passes
 * the password through LegacyKey, so the legacy code is part of the modern hash too. Failures
 * inside come back as empty vectors, which Verify treats as no match; only Create throws.
 */
#include "host/ooxml/password_hash.h"

#include <nettle/base64.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace zm::ooxml {

namespace {

// Indexed by password length minus one: the starting value of the key's high word.
constexpr std::array<std::uint16_t, 15> kInitialCode{0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                                     0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
// One row for each character position, counted from the end of the password, and one column for
// each of the bits 0 to 6.
constexpr std::uint16_t kMatrix[15][7] = {
    {0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09}, {0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF},
    {0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0}, {0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40},
    {0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5}, {0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A},
    {0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9}, {0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0},
    {0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC}, {0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10},
    {0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168}, {0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C},
    {0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD}, {0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC},
    {0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4}};

// The legacy forms see one byte a character: the low byte, or the high one when that is 0.
std::vector<std::uint8_t> LegacyBytes(std::u16string_view password)
{
    // Characters after the fifteenth are ignored, which also keeps the lengths within the 15 rows
    // of the tables above.
    std::vector<std::uint8_t> out;
    for (char16_t c : password.substr(0, 15)) {
        std::uint8_t low = static_cast<std::uint8_t>(c & 0xFF);
        out.push_back(low ? low : static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

// Works from the last byte to the first. For the single byte 0x61, v becomes 0x61, rotates to
// 0xC2, and 0xC2 ^ 1 ^ 0xCE4B gives 0xCE88.
std::uint16_t Verifier(const std::vector<std::uint8_t>& bytes)
{
    // Rotates left by one within 15 bits: bit 14 comes back as bit 0, so 0x4000 becomes 1.
    auto rotate = [](std::uint32_t v) { return ((v >> 14) & 1) | ((v << 1) & 0x7FFF); };
    std::uint32_t v = 0;
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it)
        v = rotate(v) ^ *it;
    v = rotate(v) ^ static_cast<std::uint32_t>(bytes.size()) ^ 0xCE4B;
    return static_cast<std::uint16_t>(v);
}

// Names must match exactly, including case and hyphen; others give null, which Compute turns into
// an empty result.
const nettle_hash* Digest(const std::string& name)
{
    if (name == "SHA-512")
        return &nettle_sha512;
    if (name == "SHA-384")
        return &nettle_sha384;
    if (name == "SHA-256")
        return &nettle_sha256;
    if (name == "SHA-1")
        return &nettle_sha1;
    return nullptr;
}

// Fills `out` from the kernel's random source; false when it gives none.
bool RandomBytes(std::vector<std::uint8_t>& out)
{
    // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
    // goes on until the buffer is full.
    std::size_t filled = 0;
    while (filled < out.size()) {
        ssize_t n = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        filled += static_cast<std::size_t>(n);
    }
    return true;
}

std::vector<std::uint8_t> Utf16Le(std::u16string_view s)
{
    std::vector<std::uint8_t> out;
    for (char16_t c : s) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

} // namespace

std::uint32_t PasswordHash::LegacyKey(std::u16string_view password)
{
    std::vector<std::uint8_t> bytes = LegacyBytes(password);
    // Needed before the lookup below, where a length of 0 would index in front of the table.
    if (bytes.empty())
        return 0;
    std::uint32_t high = kInitialCode[bytes.size() - 1];
    // Short passwords start further down, so the last character uses row 14 whatever the length.
    // Bit 7 of a byte does not affect the high word. For "a" (0x61, bits 0, 5 and 6) 0xE1F0 ^
    // 0x1021 ^ 0x2462 ^ 0x48C4 = 0x9D77, and with the verifier the key is 0x9D77CE88.
    std::size_t row = 15 - bytes.size();
    for (std::uint8_t b : bytes) {
        for (int bit = 0; bit < 7; ++bit)
            if (b & (1u << bit))
                high ^= kMatrix[row][bit];
        ++row;
    }
    return (high << 16) | Verifier(bytes);
}

std::uint16_t PasswordHash::LegacyVerifier(std::u16string_view password)
{
    std::vector<std::uint8_t> bytes = LegacyBytes(password);
    return bytes.empty() ? 0 : Verifier(bytes);
}

// An unknown number gives an empty name, for which Compute returns an empty hash.
std::string PasswordHash::AlgorithmOfSid(int sid)
{
    switch (sid) {
    case 4: return "SHA-1";
    case 12: return "SHA-256";
    case 13: return "SHA-384";
    case 14: return "SHA-512";
    default: return {};
    }
}

// The first hash covers the salt followed by the password text. Each spin then hashes the previous
// result followed by the spin number, and the order of both pairs affects the result. A spin count
// of 0 returns the first hash.
std::vector<std::uint8_t> PasswordHash::Compute(std::u16string_view password, Flavour flavour,
                                                const std::string& algorithmName,
                                                const std::vector<std::uint8_t>& salt, std::uint32_t spinCount)
{
    const nettle_hash* md = Digest(algorithmName);
    if (!md)
        return {};
    std::vector<std::uint8_t> input = salt;
    if (flavour == Flavour::Word) {
        std::uint32_t key = LegacyKey(password);
        char hex[9];
        // Lowest byte first: the key 0x9D77CE88 becomes "88CE779D". The ninth char is for the
        // terminator, which is not hashed.
        std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF,
                      (key >> 24) & 0xFF);
        std::u16string text(hex, hex + 8);
        auto bytes = Utf16Le(text);
        input.insert(input.end(), bytes.begin(), bytes.end());
    } else {
        auto bytes = Utf16Le(password);
        input.insert(input.end(), bytes.begin(), bytes.end());
    }
    std::vector<std::uint8_t> h(md->digest_size);
    std::vector<std::uint8_t> ctx(md->context_size);
    // Each digest call also starts the context afresh.
    md->init(ctx.data());
    md->update(ctx.data(), input.size(), input.data());
    md->digest(ctx.data(), h.size(), h.data());
    for (std::uint32_t i = 0; i < spinCount; ++i) {
        // The spin number counts from 0 and is written out as four little-endian bytes, so the
        // result does not depend on the machine's byte order.
        std::uint8_t it[4] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                              static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 24)};
        md->update(ctx.data(), h.size(), h.data());
        md->update(ctx.data(), sizeof it, it);
        md->digest(ctx.data(), h.size(), h.data());
    }
    return h;
}

HashedPassword PasswordHash::Create(std::u16string_view password, Flavour flavour)
{
    std::vector<std::uint8_t> salt(16);
    // Checked before hashing, because a failed fill could leave the salt all or partly zero.
    if (!RandomBytes(salt))
        throw std::runtime_error("the system gave no random numbers for the protection password");
    HashedPassword out;
    out.algorithmName = "SHA-512";
    out.spinCount = kSpinCount;
    // The 16 salt bytes become 24 characters and the 64 hash bytes become 88, padding included.
    out.saltValue = Base64(salt);
    out.hashValue = Base64(Compute(password, flavour, out.algorithmName, salt, out.spinCount));
    return out;
}

// An empty stored hash is refused up front. Otherwise an unknown algorithm, whose computed hash is
// also empty, would match it in the second comparison for Word.
bool PasswordHash::Verify(const HashedPassword& stored, std::u16string_view password, Flavour flavour)
{
    std::vector<std::uint8_t> salt = FromBase64(stored.saltValue);
    std::vector<std::uint8_t> want = FromBase64(stored.hashValue);
    // A file may ask for any number of spins; beyond ten million it would hang the host.
    if (want.empty() || stored.spinCount > 10'000'000)
        return false;
    std::vector<std::uint8_t> got = Compute(password, flavour, stored.algorithmName, salt, stored.spinCount);
    if (!got.empty() && got == want)
        return true;
    // Some writers hash the word processor's password itself, as the spreadsheet does.
    if (flavour == Flavour::Word)
        return Compute(password, Flavour::Sheet, stored.algorithmName, salt, stored.spinCount) == want;
    return false;
}

std::string PasswordHash::Base64(const std::vector<std::uint8_t>& bytes)
{
    // The raw encoder writes no terminator, so the string is sized to the exact output length,
    // padding included.
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

std::vector<std::uint8_t> PasswordHash::FromBase64(std::string_view text)
{
    // XML may wrap long values, so whitespace is dropped before the length is tested.
    std::string clean;
    for (char c : text)
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t')
            clean.push_back(c);
    if (clean.empty() || clean.size() % 4 != 0)
        return {};
    // Padding only at the end: the decoder would take "ab==cd==" as two blocks.
    const std::size_t pad = clean.find('=');
    // "QQ==" passes. "ab==cd==" fails because its padding starts more than two characters before
    // the end, and "AB=C" because a letter follows the padding.
    if (pad != std::string::npos && (pad + 2 < clean.size() || clean.find_first_not_of('=', pad) != std::string::npos))
        return {};
    // The macro gives an upper bound: 24 characters reserve 18 bytes, of which a 16-byte salt uses
    // 16. The resize below drops the rest.
    std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(clean.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t n = out.size();
    // final fails when the input stops in the middle of a group, so both calls must succeed.
    if (!base64_decode_update(&ctx, &n, out.data(), clean.size(), clean.data()) ||
        !base64_decode_final(&ctx))
        return {};
    out.resize(n);
    return out;
}

} // namespace zm::ooxml
