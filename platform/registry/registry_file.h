// RegistryFile: a hive as REGEDIT4 text, in UTF-8. Strings that UTF-8 cannot hold
// exactly (control characters, lone surrogates) and expandable strings are written
// as hex(1)/hex(2) UTF-16LE, so every value reads back as it was stored.
#pragma once

#include "platform/com/com_result.h"
#include "platform/registry/registry_node.h"

#include <string>
#include <string_view>

class RegistryFile {
public:
    // Reads text into root (a hive named hiveName, e.g. "HKEY_CURRENT_USER"); the
    // failure names filePath and the line, and root is left empty.
    static ComResult Parse(std::string_view text, std::u16string_view hiveName,
                           const std::string& filePath, RegistryNode& root);
    static std::string Format(const RegistryNode& root, std::u16string_view hiveName);
};
