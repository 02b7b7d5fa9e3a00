// RegistryKey: an open key of the registry stand-in, as the Win32 calls use one.
// The handle names the key by path: it reads what is on disk at each call and
// every write goes through at once (see RegistryTransaction for several at once).
// Results carry the HRESULT and a text naming the key or hive file:
//   REGDB_E_KEYMISSING   the key or value does not exist
//   E_ACCESSDENIED       a write through a key opened without write access
//   REGDB_E_READREGDB    a hive file that cannot be read or parsed (it is never overwritten)
//   REGDB_E_WRITEREGDB   a hive file that cannot be written
//   E_INVALIDARG         an empty part, a control character or a broken surrogate in a name
// HKEY_CURRENT_USER also answers the defaults of RegistryDefaults (the shell folders).
#pragma once

#include "platform/com/com_result.h"
#include "platform/registry/registry_value.h"

#include <string>
#include <string_view>
#include <vector>

class RegistryKey {
public:
    RegistryKey() = default;

    // Opens an existing key ("" is the root itself); subKey parts are separated by "\".
    static ComResult Open(RegRoot root, std::u16string_view subKey, REGSAM access, RegistryKey& key);
    // Opens the key, making it and its parents when missing.
    static ComResult Create(RegRoot root, std::u16string_view subKey, REGSAM access, RegistryKey& key);

    bool IsOpen() const { return m_open; }
    void Close() { *this = RegistryKey(); }
    // "HKEY_CURRENT_USER\Software\..." for messages.
    std::u16string Path() const;

    // name "" is the default value.
    ComResult QueryValue(std::u16string_view name, RegValue& value) const;
    // REG_SZ or REG_EXPAND_SZ (unexpanded); REGDB_E_INVALIDVALUE for another type.
    ComResult QueryString(std::u16string_view name, std::u16string& text) const;
    ComResult QueryDword(std::u16string_view name, std::uint32_t& value) const;
    ComResult SetValue(std::u16string_view name, const RegValue& value) const;
    ComResult SetString(std::u16string_view name, std::u16string_view text) const
    {
        return SetValue(name, RegValue::String(std::u16string(text)));
    }
    ComResult DeleteValue(std::u16string_view name) const;

    // Names of the subkeys and values, in order of their names without regard to case.
    ComResult EnumKeys(std::vector<std::u16string>& names) const;
    ComResult EnumValues(std::vector<std::u16string>& names) const;

    // Deletes the subkey with everything below it; with "" deletes everything below
    // this key (its values and subkeys) and keeps the key.
    ComResult DeleteTree(std::u16string_view subKey) const;

private:
    ComResult CheckWrite() const;
    std::u16string JoinSub(std::u16string_view subKey) const;

    bool m_open = false;
    RegRoot m_root = HKEY_CURRENT_USER;
    std::u16string m_subKey;   // normalised: parts joined by "\", no leading or trailing "\"
    REGSAM m_access = 0;
};
