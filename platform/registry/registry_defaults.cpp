/*
 * Works out the user's configuration folder, creates it on request and builds the default keys
 * that name it. ConfigFolder reads the environment afresh at each call, and both
 * CreateConfigFolder and Hive start from its answer. The folder that gets created and the AppData
 * value that is reported therefore agree as long as the environment does not change.
 */
#include "platform/registry/registry_defaults.h"

#include "platform/text/utf.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

std::string RegistryDefaults::ConfigFolder()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // pw_dir lies in getpwuid's static storage, which a later call may overwrite; the return
        // below copies it into a string first.
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return std::string(home ? home : "") + "/.config";
}

bool RegistryDefaults::CreateConfigFolder(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::string folder = ConfigFolder();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st {};
    if (path != folder || folder.size() < 2 || folder[0] != '/')
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // For /home/u/.config the levels are /home, /home/u and the whole path. The search starts at 1
    // so that "/" itself is not tried.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string level = folder.substr(0, slash);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // mkdir reports EEXIST for a plain file too, so this check decides whether a folder is really
    // there.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

RegistryNode RegistryDefaults::Hive(RegRoot hive)
{
    RegistryNode root;
    if (hive != HKEY_CURRENT_USER) return root;
    const std::u16string appData = zm::text::FromUtf8(ConfigFolder());
    const std::vector<std::u16string> explorer{u"Software", u"Microsoft", u"Windows", u"CurrentVersion", u"Explorer"};
    auto folders = [&](const char16_t* name) {
        std::vector<std::u16string> path = explorer;
        path.emplace_back(name);
        return &root.Make(path);
    };
    folders(u"Shell Folders")->values[RegistryNode::Fold(u"AppData")] = {u"AppData", RegValue::String(appData)};
    folders(u"User Shell Folders")->values[RegistryNode::Fold(u"AppData")] = {u"AppData", RegValue::ExpandString(appData)};
    return root;
}
