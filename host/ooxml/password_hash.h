// Protection password hashes of ECMA-376: the salted, iterated hash that files keep in
// algorithmName/hashValue/saltValue/spinCount, and the legacy forms written by older programs.
// The word processor first turns the password into its legacy 32-bit key, written as eight
// hexadecimal digits of the key's bytes in reverse order; the spreadsheet hashes the
// password itself. Both hash text as UTF-16LE.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zm::ooxml {

struct HashedPassword {
    std::string algorithmName;   // "SHA-512"
    std::string hashValue;       // base64
    std::string saltValue;       // base64
    std::uint32_t spinCount = 0;
};

class PasswordHash {
public:
    enum class Flavour { Word, Sheet };

    static constexpr std::uint32_t kSpinCount = 100000;

    // SHA-512 with a fresh random 16-byte salt. Throws std::runtime_error when the system
    // gives no random bytes.
    static HashedPassword Create(std::u16string_view password, Flavour flavour);
    // The hash of the given salt and spins; empty when the algorithm is unknown.
    static std::vector<std::uint8_t> Compute(std::u16string_view password, Flavour flavour,
                                             const std::string& algorithmName,
                                             const std::vector<std::uint8_t>& salt, std::uint32_t spinCount);
    static bool Verify(const HashedPassword& stored, std::u16string_view password, Flavour flavour);

    // The legacy 32-bit key of the word processor (its low word is the spreadsheet verifier).
    static std::uint32_t LegacyKey(std::u16string_view password);
    // The 16-bit verifier of the spreadsheet's legacy `password` attribute.
    static std::uint16_t LegacyVerifier(std::u16string_view password);
    // "SHA-512" from the legacy algorithm number (4 SHA-1, 12 SHA-256, 13 SHA-384, 14 SHA-512).
    static std::string AlgorithmOfSid(int sid);

    static std::string Base64(const std::vector<std::uint8_t>& bytes);
    // Empty on malformed input.
    static std::vector<std::uint8_t> FromBase64(std::string_view text);
};

} // namespace zm::ooxml
