// GUID: class, interface and library identifiers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};

    friend bool operator==(const GUID&, const GUID&) = default;
    friend auto operator<=>(const GUID&, const GUID&) = default;

    // Parses "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (braces optional); nullopt when malformed.
    static std::optional<GUID> Parse(std::string_view text);
    static std::optional<GUID> Parse(std::u16string_view text);
    // Upper-case hexadecimal in braces, as the registry stores it.
    std::string ToString() const;
    std::u16string ToU16String() const;
    bool IsNull() const { return *this == GUID{}; }
};

using CLSID = GUID;
using IID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;

constexpr GUID GUID_NULL{};
constexpr GUID CLSID_NULL{};

// Compile-time GUID from its parts.
constexpr GUID MakeGuid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3,
                        std::array<std::uint8_t, 8> d4)
{
    return GUID{d1, d2, d3, d4};
}
