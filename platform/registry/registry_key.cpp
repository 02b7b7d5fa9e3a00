/*
 * Implements registry calls on a handle that stores only a root, a path and an access mask. Each
 * read goes through ReadViews, which asks the store for the hives concerned and lists the nodes
 * that answer for the path, the strongest first; a query takes the first node that has the value,
 * and an enumeration merges them. Each write passes CheckWrite and is then committed as a
 * transaction with a single operation. Since no node is kept between calls, a key can vanish while
 * its handle is open, and the next read then reports it missing.
 */
#include "platform/registry/registry_key.h"

#include "platform/registry/registry_defaults.h"
#include "platform/registry/registry_node.h"
#include "platform/registry/registry_path.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_transaction.h"

#include <map>
#include <memory>

namespace {

// The nodes a key is read from: for HKEY_CLASSES_ROOT the user's key first, then
// the machine's; for the other roots the one key. Empty when the key does not exist.
struct Views {
    std::shared_ptr<const RegistryNode> user, machine;   // keep the snapshots alive
    // nodes may point into this member or at it, so a Views is filled in place and passed by
    // reference; copying or moving one would leave those pointers aimed at the old object.
    RegistryNode defaults;
    std::vector<const RegistryNode*> nodes;
};

// Fills nodes in order of precedence. The user's hive is read for all roots but HKEY_LOCAL_MACHINE
// and the machine's for all but HKEY_CURRENT_USER, so HKEY_CLASSES_ROOT needs both and fails if
// either cannot be read.
ComResult ReadViews(RegRoot root, std::u16string_view subKey, Views& views)
{
    std::vector<std::u16string> parts;
    if (ComResult r = RegistryPath::Split(root, subKey, parts); r.Failed()) return r;
    RegistryStore& store = RegistryStore::Instance();
    if (root != HKEY_LOCAL_MACHINE)
        if (ComResult r = store.Read(HKEY_CURRENT_USER, views.user); r.Failed()) return r;
    if (root != HKEY_CURRENT_USER)
        if (ComResult r = store.Read(HKEY_LOCAL_MACHINE, views.machine); r.Failed()) return r;
    if (root == HKEY_CLASSES_ROOT) {
        std::vector<std::u16string> path = RegistryPath::ClassesPath(parts);
        if (const RegistryNode* n = views.user->Find(path)) views.nodes.push_back(n);
        if (const RegistryNode* n = views.machine->Find(path)) views.nodes.push_back(n);
    } else {
        const RegistryNode* hive = root == HKEY_CURRENT_USER ? views.user.get() : views.machine.get();
        if (const RegistryNode* n = hive->Find(parts)) views.nodes.push_back(n);
        // The defaults go in after the hive's own node, so a stored value hides the default of the
        // same name. They also make a key exist that the hive does not have.
        views.defaults = RegistryDefaults::Hive(root);
        if (const RegistryNode* n = views.defaults.Find(parts)) views.nodes.push_back(n);
    }
    if (views.nodes.empty())
        return ComResult::Fail(REGDB_E_KEYMISSING,
                               u"The registry key " + RegistryPath::Display(root, subKey) + u" does not exist.");
    return ComResult::Ok();
}

std::u16string Normalise(std::u16string_view subKey)
{
    while (!subKey.empty() && subKey.back() == u'\\') subKey.remove_suffix(1);
    return std::u16string(subKey);
}

} // namespace

// The key is closed first, so a failed Open leaves it closed and not on its former path. The
// access mask is only recorded here: reads do not consult it, and a write is refused later by
// CheckWrite.
ComResult RegistryKey::Open(RegRoot root, std::u16string_view subKey, REGSAM access, RegistryKey& key)
{
    key.Close();
    Views views;
    if (ComResult r = ReadViews(root, subKey, views); r.Failed()) return r;
    key.m_open = true;
    key.m_root = root;
    key.m_subKey = Normalise(subKey);
    key.m_access = access;
    return ComResult::Ok();
}

ComResult RegistryKey::Create(RegRoot root, std::u16string_view subKey, REGSAM access, RegistryKey& key)
{
    key.Close();
    std::vector<std::u16string> parts;
    if (ComResult r = RegistryPath::Split(root, subKey, parts); r.Failed()) return r;
    // Only a missing key leads to a write; another failure, such as an unreadable hive, falls
    // through to Open, which meets it again and reports it. A key found only in the machine's hive
    // or in the defaults counts as existing, so nothing is stored for it.
    if (Views views; ReadViews(root, subKey, views).hr == REGDB_E_KEYMISSING) {
        RegistryTransaction tx;
        tx.CreateKey(root, subKey);
        if (ComResult r = tx.Commit(); r.Failed()) return r;
    }
    return Open(root, subKey, access, key);
}

std::u16string RegistryKey::Path() const { return RegistryPath::Display(m_root, m_subKey); }

// Leaves out the separator when either side is empty, since a stray "\" would add an empty part to
// the path.
std::u16string RegistryKey::JoinSub(std::u16string_view subKey) const
{
    if (m_subKey.empty()) return std::u16string(subKey);
    if (subKey.empty()) return m_subKey;
    return m_subKey + u"\\" + std::u16string(subKey);
}

// Either of the two write rights is enough for each kind of change, deletions included.
ComResult RegistryKey::CheckWrite() const
{
    if (!m_open) return ComResult::Fail(E_INVALIDARG, u"The registry key is not open.");
    if ((m_access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) == 0)
        return ComResult::Fail(E_ACCESSDENIED, u"The registry key " + Path() +
                                                   u" is open for reading only; open it with write access to change it.");
    return ComResult::Ok();
}

// Goes through the views in order, so under HKEY_CLASSES_ROOT the user's value hides the
// machine's. The same code, REGDB_E_KEYMISSING, is returned when the key itself is gone and when
// only the value is; the text tells them apart.
ComResult RegistryKey::QueryValue(std::u16string_view name, RegValue& value) const
{
    if (!m_open) return ComResult::Fail(E_INVALIDARG, u"The registry key is not open.");
    Views views;
    if (ComResult r = ReadViews(m_root, m_subKey, views); r.Failed()) return r;
    const std::u16string folded = RegistryNode::Fold(name);
    for (const RegistryNode* node : views.nodes) {
        auto it = node->values.find(folded);
        if (it != node->values.end()) {
            value = it->second.value;
            return ComResult::Ok();
        }
    }
    return ComResult::Fail(REGDB_E_KEYMISSING, (name.empty() ? std::u16string(u"The default value")
                                                              : u"The registry value \"" + std::u16string(name) + u"\"") +
                                                   u" of the key " + Path() + u" does not exist.");
}

// Reads into a local value first, so text is unchanged when the value is missing or has another
// type.
ComResult RegistryKey::QueryString(std::u16string_view name, std::u16string& text) const
{
    RegValue v;
    if (ComResult r = QueryValue(name, v); r.Failed()) return r;
    if (!v.IsString())
        return ComResult::Fail(REGDB_E_INVALIDVALUE, u"The registry value \"" + std::u16string(name) + u"\" of the key " +
                                                         Path() + u" is not a string.");
    text = v.text;
    return ComResult::Ok();
}

ComResult RegistryKey::QueryDword(std::u16string_view name, std::uint32_t& value) const
{
    RegValue v;
    if (ComResult r = QueryValue(name, v); r.Failed()) return r;
    if (v.type != REG_DWORD)
        return ComResult::Fail(REGDB_E_INVALIDVALUE, u"The registry value \"" + std::u16string(name) + u"\" of the key " +
                                                         Path() + u" is not a DWORD.");
    value = v.dword;
    return ComResult::Ok();
}

ComResult RegistryKey::SetValue(std::u16string_view name, const RegValue& value) const
{
    if (ComResult r = CheckWrite(); r.Failed()) return r;
    RegistryTransaction tx;
    tx.Add({RegistryTransaction::Kind::SetValue, m_root, m_subKey, std::u16string(name), value, true});
    return tx.Commit();
}

ComResult RegistryKey::DeleteValue(std::u16string_view name) const
{
    if (ComResult r = CheckWrite(); r.Failed()) return r;
    RegistryTransaction tx;
    tx.Add({RegistryTransaction::Kind::DeleteValue, m_root, m_subKey, std::u16string(name), {}, true});
    return tx.Commit();
}

ComResult RegistryKey::DeleteTree(std::u16string_view subKey) const
{
    if (ComResult r = CheckWrite(); r.Failed()) return r;
    RegistryTransaction tx;
    // With an empty subKey, JoinSub returns this key's own path. The kind must then be
    // DeleteContents, because the key has to remain.
    auto kind = subKey.empty() ? RegistryTransaction::Kind::DeleteContents : RegistryTransaction::Kind::DeleteTree;
    tx.Add({kind, m_root, JoinSub(subKey), {}, {}, true});
    return tx.Commit();
}

namespace {

// Shared by EnumKeys and EnumValues. Names are merged by their folded form: "Foo" in the user's
// key and "FOO" in the machine's give one entry, "Foo", because try_emplace keeps what is already
// there. The map also puts the result in folded order, whichever view a name came from.
ComResult EnumNames(RegRoot root, const std::u16string& subKey, bool keys, std::vector<std::u16string>& names)
{
    names.clear();
    Views views;
    if (ComResult r = ReadViews(root, subKey, views); r.Failed()) return r;
    std::map<std::u16string, std::u16string> merged;   // folded -> name; the first view wins
    for (const RegistryNode* node : views.nodes) {
        if (keys)
            for (const auto& [folded, child] : node->keys) merged.try_emplace(folded, child.name);
        else
            for (const auto& [folded, nv] : node->values) merged.try_emplace(folded, nv.name);
    }
    for (auto& [folded, name] : merged) names.push_back(std::move(name));
    return ComResult::Ok();
}

} // namespace

ComResult RegistryKey::EnumKeys(std::vector<std::u16string>& names) const
{
    if (!m_open) return ComResult::Fail(E_INVALIDARG, u"The registry key is not open.");
    return EnumNames(m_root, m_subKey, true, names);
}

ComResult RegistryKey::EnumValues(std::vector<std::u16string>& names) const
{
    if (!m_open) return ComResult::Fail(E_INVALIDARG, u"The registry key is not open.");
    return EnumNames(m_root, m_subKey, false, names);
}
