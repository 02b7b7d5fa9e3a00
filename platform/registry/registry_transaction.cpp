/*
 * Queues registry changes and applies them in one store write. The public calls only add to m_ops;
 * Commit passes RegistryStore::Write an edit that runs Apply on each change in the order queued,
 * so a later change sees what earlier ones did. Apply works on the trees it is given and touches
 * no file, so the first failure ends the edit and nothing is written.
 */
#include "platform/registry/registry_transaction.h"

#include "platform/registry/registry_defaults.h"
#include "platform/registry/registry_node.h"
#include "platform/registry/registry_path.h"
#include "platform/registry/registry_store.h"

void RegistryTransaction::CreateKey(RegRoot root, std::u16string_view subKey)
{
    // mustExist is left out here and in the calls below, so it is false: missing keys are made and
    // missing things to delete are passed over. Operations given to Add can set it.
    m_ops.push_back({Kind::CreateKey, root, std::u16string(subKey), {}, {}});
}

void RegistryTransaction::SetValue(RegRoot root, std::u16string_view subKey, std::u16string_view name, RegValue value)
{
    m_ops.push_back({Kind::SetValue, root, std::u16string(subKey), std::u16string(name), std::move(value)});
}

void RegistryTransaction::DeleteValue(RegRoot root, std::u16string_view subKey, std::u16string_view name)
{
    m_ops.push_back({Kind::DeleteValue, root, std::u16string(subKey), std::u16string(name), {}});
}

void RegistryTransaction::DeleteTree(RegRoot root, std::u16string_view subKey)
{
    m_ops.push_back({Kind::DeleteTree, root, std::u16string(subKey), {}, {}});
}

ComResult RegistryTransaction::Apply(const Op& op, RegistryNode& user, RegistryNode& machine)
{
    std::vector<std::u16string> parts;
    if (ComResult r = RegistryPath::Split(op.root, op.subKey, parts); r.Failed()) return r;
    const std::u16string display = RegistryPath::Display(op.root, op.subKey);
    auto missingKey = [&] {
        return ComResult::Fail(REGDB_E_KEYMISSING, u"The registry key " + display + u" does not exist.");
    };

    if (op.kind == Kind::DeleteTree || op.kind == Kind::DeleteContents || op.kind == Kind::DeleteValue) {
        // Under HKEY_CLASSES_ROOT the key goes from both hives, so no older copy shows through.
        std::vector<std::pair<RegistryNode*, std::vector<std::u16string>>> places;
        if (op.root == HKEY_CLASSES_ROOT) {
            places = {{&user, RegistryPath::ClassesPath(parts)}, {&machine, RegistryPath::ClassesPath(parts)}};
        } else {
            // parts may be empty here, which means the root of the hive; ClassesPath always yields
            // at least Software\Classes.
            places = {{op.root == HKEY_CURRENT_USER ? &user : &machine, parts}};
        }
        bool found = false;
        for (auto& [hive, path] : places) {
            RegistryNode* node = hive->Find(path);
            if (!node) continue;
            if (op.kind == Kind::DeleteValue) {
                // The erase stands before "|| found" so that it runs for the second hive too; the
                // other way round, a hit in the user's hive would skip the machine's. The Remove
                // below is ordered likewise.
                found = node->values.erase(RegistryNode::Fold(op.name)) > 0 || found;
            } else if (op.kind == Kind::DeleteContents || path.empty()) {
                // The root of a hive has no parent to be removed from, so DeleteTree on it empties
                // it in place, as DeleteContents does for any key.
                node->keys.clear();
                node->values.clear();
                found = true;
            } else {
                found = hive->Remove(path) || found;
            }
        }
        if (!found && op.mustExist) {
            if (op.kind == Kind::DeleteValue)
                return ComResult::Fail(REGDB_E_KEYMISSING, u"The registry value \"" + op.name + u"\" of the key " +
                                                               display + u" does not exist.");
            return missingKey();
        }
        return ComResult::Ok();
    }

    std::vector<std::u16string> path;
    RegistryNode& hive = RegistryPath::HiveFor(op.root, parts, user, machine, path);
    RegistryNode* node = hive.Find(path);
    if (!node) {
        // A key the defaults answer for exists as far as its handle is concerned.
        if (op.mustExist && (op.root == HKEY_CLASSES_ROOT || !RegistryDefaults::Hive(op.root).Find(parts)))
            return missingKey();
        // Reached for a key that may be made, or for one that must exist and is known only to the
        // defaults; the latter gets its own node in the hive now.
        node = &hive.Make(path);
    }
    if (op.kind == Kind::SetValue) {
        if (!RegistryPath::IsStorableName(op.name))
            return ComResult::Fail(E_INVALIDARG, u"The registry value name \"" + op.name + u"\" of the key " + display +
                                                     u" has a control character or a broken surrogate.");
        RegValue v = op.value;
        // Only the field that the type uses is kept. Equality of values compares all fields, and
        // Write uses it to find changed hives, so a REG_DWORD of 5 with leftover text would differ
        // from a plain 5.
        if (v.type == REG_DWORD) { v.text.clear(); v.bytes.clear(); }
        else if (v.IsString()) { v.dword = 0; v.bytes.clear(); }
        else { v.text.clear(); v.dword = 0; }
        // The folded name is the map key, so setting "PATH" after "Path" replaces that value and
        // takes over the new spelling.
        node->values[RegistryNode::Fold(op.name)] = {op.name, std::move(v)};
    }
    return ComResult::Ok();
}

ComResult RegistryTransaction::Commit()
{
    if (m_ops.empty()) return ComResult::Ok();
    ComResult result = RegistryStore::Instance().Write([this](RegistryNode& user, RegistryNode& machine) {
        for (const Op& op : m_ops)
            if (ComResult r = Apply(op, user, machine); r.Failed()) return r;
        return ComResult::Ok();
    });
    // The queue is emptied after a failure too, so a caller that wants to try again has to queue
    // the changes anew.
    m_ops.clear();
    return result;
}
