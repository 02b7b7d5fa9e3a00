// RegistryTransaction: registry changes collected and then applied all at once, so
// that a registration that fails part-way leaves nothing half-written. Under
// HKEY_CLASSES_ROOT a key is written where it already exists for the current user,
// else for the machine; deletions there remove the key from both.
//
//     RegistryTransaction tx;
//     tx.DeleteTree(HKEY_CLASSES_ROOT, u"CLSID\\" + clsid);   // replaced whole
//     tx.SetValue(HKEY_CLASSES_ROOT, u"CLSID\\" + clsid + u"\\InprocServer32", u"", RegValue::String(path));
//     ComResult r = tx.Commit();
#pragma once

#include "platform/com/com_result.h"
#include "platform/registry/registry_value.h"

#include <string>
#include <string_view>
#include <vector>

class RegistryNode;

class RegistryTransaction {
public:
    void CreateKey(RegRoot root, std::u16string_view subKey);
    // Makes the key when missing; name "" is the default value.
    void SetValue(RegRoot root, std::u16string_view subKey, std::u16string_view name, RegValue value);
    void SetString(RegRoot root, std::u16string_view subKey, std::u16string_view name, std::u16string_view text)
    {
        SetValue(root, subKey, name, RegValue::String(std::u16string(text)));
    }
    // A missing value or key is no error here.
    void DeleteValue(RegRoot root, std::u16string_view subKey, std::u16string_view name);
    void DeleteTree(RegRoot root, std::u16string_view subKey);

    bool Empty() const { return m_ops.empty(); }
    // Applies every change or none; the failure names the key or file.
    ComResult Commit();

    // What RegistryKey builds its single writes from.
    enum class Kind { CreateKey, SetValue, DeleteValue, DeleteTree, DeleteContents };
    struct Op {
        Kind kind;
        RegRoot root;
        std::u16string subKey;
        std::u16string name;
        RegValue value;
        bool mustExist = false;   // the key (or the value to delete) must be there
    };
    void Add(Op op) { m_ops.push_back(std::move(op)); }
    static ComResult Apply(const Op& op, RegistryNode& user, RegistryNode& machine);

private:
    std::vector<Op> m_ops;
};
