// RegistryNode: one key of a hive in memory, with its values and subkeys. Names
// compare without regard to letter case (zm::text's folding) and keep the case they
// were made with.
#pragma once

#include "platform/registry/registry_value.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class RegistryNode {
public:
    struct NamedValue {
        std::u16string name;
        RegValue value;
    };

    std::u16string name;
    std::map<std::u16string, RegistryNode> keys;    // by folded name
    std::map<std::u16string, NamedValue> values;    // by folded name; "" is the default value

    static std::u16string Fold(std::u16string_view name);

    // Finds the key at a relative path ("A\\B"); null when a part is missing.
    const RegistryNode* Find(const std::vector<std::u16string>& path) const;
    RegistryNode* Find(const std::vector<std::u16string>& path);
    // Finds or makes every part of the path.
    RegistryNode& Make(const std::vector<std::u16string>& path);
    // Finds or makes the subkey of that name.
    RegistryNode& Child(const std::u16string& name);
    // Removes the key at path with everything below it; false when it did not exist.
    bool Remove(const std::vector<std::u16string>& path);

    friend bool operator==(const RegistryNode& a, const RegistryNode& b);
};

bool operator==(const RegistryNode::NamedValue& a, const RegistryNode::NamedValue& b);
