/*
 * Turns a key path given as text into a list of parts and settles which hive, and which path
 * inside it, the key belongs to. Split checks and cuts the text; HiveFor takes the parts unchanged
 * for the user and machine roots and puts Software\Classes in front for HKEY_CLASSES_ROOT.
 */
#include "platform/registry/registry_path.h"

#include "platform/registry/registry_node.h"
#include "platform/registry/registry_store.h"

ComResult RegistryPath::Split(RegRoot root, std::u16string_view subKey, std::vector<std::u16string>& parts)
{
    parts.clear();
    // Only one trailing backslash goes: "A\B\" gives A and B, while "A\B\\" still ends in an empty
    // part and fails. A lone "\" names the root itself, with no parts.
    if (!subKey.empty() && subKey.back() == u'\\') subKey.remove_suffix(1);
    if (subKey.empty()) return ComResult::Ok();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = subKey.find(u'\\', start);
        std::u16string_view part = subKey.substr(start, end == std::u16string_view::npos ? end : end - start);
        if (part.empty() || !IsStorableName(part))
            return ComResult::Fail(E_INVALIDARG, u"The registry key name " + Display(root, subKey) +
                                                     u" has an empty part or a control character.");
        parts.emplace_back(part);
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    return ComResult::Ok();
}

bool RegistryPath::IsStorableName(std::u16string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c < 0x20 || c == 0x7F) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate needs a low one right after it: 0xD83D 0xDE00 passes, and the low
            // half is skipped so that the next round does not take it for a lone one.
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::u16string RegistryPath::Display(RegRoot root, std::u16string_view subKey)
{
    std::u16string s = RegistryStore::HiveName(root);
    if (!subKey.empty()) {
        s += u'\\';
        s += subKey;
    }
    return s;
}

std::vector<std::u16string> RegistryPath::ClassesPath(const std::vector<std::u16string>& parts)
{
    std::vector<std::u16string> path{u"Software", u"Classes"};
    path.insert(path.end(), parts.begin(), parts.end());
    return path;
}

RegistryNode& RegistryPath::HiveFor(RegRoot root, const std::vector<std::u16string>& parts, RegistryNode& user,
                                    RegistryNode& machine, std::vector<std::u16string>& path)
{
    if (root == HKEY_CURRENT_USER) { path = parts; return user; }
    if (root == HKEY_LOCAL_MACHINE) { path = parts; return machine; }
    path = ClassesPath(parts);
    // A key found in neither hive resolves to the machine's, so a caller that goes on to make the
    // path makes it there.
    return user.Find(path) ? user : machine;
}
