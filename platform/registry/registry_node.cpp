/*
 * Implements the tree that holds a hive in memory. Children and values are filed under their
 * folded names, while each node keeps its name as first written for display and saving. Find only
 * looks, whereas Make and Child add what is missing, so a mere query should use Find.
 */
#include "platform/registry/registry_node.h"

#include "platform/text/case_fold.h"

// The order depends on the raised letters: "_" is 0x5F, after "Z" (0x5A) but before "a" (0x61).
std::u16string RegistryNode::Fold(std::u16string_view name)
{
    std::u16string folded = zm::text::FoldCase(name);
    // Folded text holds no capital ASCII letter, so raising a-z keeps names apart exactly
    // while keys enumerate in the registry's upper-case order ("_" after the letters).
    for (char16_t& c : folded)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return folded;
}

// An empty path gives the node itself.
const RegistryNode* RegistryNode::Find(const std::vector<std::u16string>& path) const
{
    const RegistryNode* node = this;
    for (const std::u16string& part : path) {
        auto it = node->keys.find(Fold(part));
        if (it == node->keys.end()) return nullptr;
        node = &it->second;
    }
    return node;
}

RegistryNode* RegistryNode::Find(const std::vector<std::u16string>& path)
{
    return const_cast<RegistryNode*>(static_cast<const RegistryNode*>(this)->Find(path));
}

RegistryNode& RegistryNode::Make(const std::vector<std::u16string>& path)
{
    RegistryNode* node = this;
    for (const std::u16string& part : path)
        node = &node->Child(part);
    return *node;
}

RegistryNode& RegistryNode::Child(const std::u16string& name)
{
    auto [it, inserted] = keys.try_emplace(Fold(name));
    if (inserted) it->second.name = name;
    return it->second;
}

bool RegistryNode::Remove(const std::vector<std::u16string>& path)
{
    // A node cannot remove itself, as the entry belongs to its parent's map. Erasing that entry
    // drops the whole subtree.
    if (path.empty()) return false;
    RegistryNode* parent = Find(std::vector<std::u16string>(path.begin(), path.end() - 1));
    return parent && parent->keys.erase(Fold(path.back())) > 0;
}

bool operator==(const RegistryNode::NamedValue& a, const RegistryNode::NamedValue& b)
{
    return a.name == b.name && a.value == b.value;
}

// Spelling counts here, so trees that differ only in letter case are unequal.
bool operator==(const RegistryNode& a, const RegistryNode& b)
{
    return a.name == b.name && a.keys == b.keys && a.values == b.values;
}
