// RegistryPath: a key path under a root, split into its parts, and where
// HKEY_CLASSES_ROOT's keys live in the two hives.
#pragma once

#include "platform/com/com_result.h"
#include "platform/registry/registry_value.h"

#include <string>
#include <string_view>
#include <vector>

class RegistryNode;

class RegistryPath {
public:
    // Splits "A\\B" (a trailing "\" allowed); E_INVALIDARG for empty parts or control characters.
    static ComResult Split(RegRoot root, std::u16string_view subKey, std::vector<std::u16string>& parts);
    // A key or value name the hive file holds exactly: no control characters, no
    // lone surrogates.
    static bool IsStorableName(std::u16string_view name);
    // "HKEY_CLASSES_ROOT\A\B".
    static std::u16string Display(RegRoot root, std::u16string_view subKey);
    // The path of a key of HKEY_CLASSES_ROOT inside either hive: Software\Classes\...
    static std::vector<std::u16string> ClassesPath(const std::vector<std::u16string>& parts);
    // The hive and path a key of root lives at; for HKEY_CLASSES_ROOT the user's key
    // when it exists, else the machine's.
    static RegistryNode& HiveFor(RegRoot root, const std::vector<std::u16string>& parts,
                                 RegistryNode& user, RegistryNode& machine, std::vector<std::u16string>& path);
};
