// RegistryStore: the two hive files under the registry root folder, read through
// a cache that notices other processes' writes, and written under a file lock:
// re-read, edit, write a temporary file, rename it over the hive. One store per
// process (it lives in libzmplatform.so).
#pragma once

#include "platform/com/com_result.h"
#include "platform/registry/registry_node.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

// The file-system steps of a hive write that can fail after another hive was replaced;
// tests fail one to see that a write changes both hives or neither. A failure keeps its errno
// (zm::fso::ErrnoOf).
class RegistryFileSteps {
public:
    virtual ~RegistryFileSteps() = default;
    virtual ComResult Link(const std::string& from, const std::string& to);
    virtual ComResult Rename(const std::string& from, const std::string& to);
    static RegistryFileSteps& System();
};

class RegistryStore {
public:
    static RegistryStore& Instance();

    // $PERLINDE_REGISTRY_ROOT, else $XDG_CONFIG_HOME/Zelmarc/registry, else ~/.config/Zelmarc/registry.
    static std::string RootFolder();
    static std::u16string HiveName(RegRoot hive);   // "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"

    // The hive as it is on disk now (hive: HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE).
    // A missing file is an empty hive; a file that cannot be parsed is an error.
    ComResult Read(RegRoot hive, std::shared_ptr<const RegistryNode>& out);

    // Changes both hives at once: under the lock, edit gets fresh copies; the hives it
    // changed are written and renamed into place. A failing edit writes nothing.
    using Edit = std::function<ComResult(RegistryNode& user, RegistryNode& machine)>;
    ComResult Write(const Edit& edit);
    // The steps the writes take (none: the system's).
    void SetFileSteps(RegistryFileSteps* steps) { m_steps = steps; }

private:
    struct Cached {
        std::string path;
        bool exists = false;
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeNs = 0;
        std::shared_ptr<const RegistryNode> root;
    };

    ComResult Load(const std::string& folder, RegRoot hive, bool useCache, std::shared_ptr<const RegistryNode>& out);

    RegistryFileSteps& Steps() { return m_steps ? *m_steps : RegistryFileSteps::System(); }

    RegistryFileSteps* m_steps = nullptr;
    std::mutex m_mutex;
    std::map<std::string, Cached> m_cache;   // by file path
};
