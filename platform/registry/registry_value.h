// RegValue: one value of a registry key (type and data), and the names the
// registry calls share: roots, access masks and value types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using REGSAM = std::uint32_t;

// The roots a key is opened under. HKEY_CLASSES_ROOT is the merged view of
// HKEY_CURRENT_USER\Software\Classes over HKEY_LOCAL_MACHINE\Software\Classes.
enum RegRoot { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;

struct RegValue {
    std::uint32_t type = REG_NONE;
    std::u16string text;                // REG_SZ, REG_EXPAND_SZ
    std::uint32_t dword = 0;            // REG_DWORD
    std::vector<std::uint8_t> bytes;    // REG_BINARY and any other type, kept as stored

    static RegValue String(std::u16string s) { RegValue v; v.type = REG_SZ; v.text = std::move(s); return v; }
    static RegValue ExpandString(std::u16string s) { RegValue v; v.type = REG_EXPAND_SZ; v.text = std::move(s); return v; }
    static RegValue Dword(std::uint32_t d) { RegValue v; v.type = REG_DWORD; v.dword = d; return v; }
    static RegValue Binary(std::vector<std::uint8_t> b) { RegValue v; v.type = REG_BINARY; v.bytes = std::move(b); return v; }

    bool IsString() const { return type == REG_SZ || type == REG_EXPAND_SZ; }
    friend bool operator==(const RegValue&, const RegValue&) = default;
};
