#include "platform/registry/registry_defaults.h"

#include "platform/text/utf.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string RegistryDefaults::ConfigFolder()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return std::string(home ? home : "") + "/.config";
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
    folders(u"Shell Folders")->values[u"APPDATA"] = {u"AppData", RegValue::String(appData)};
    folders(u"User Shell Folders")->values[u"APPDATA"] = {u"AppData", RegValue::ExpandString(appData)};
    return root;
}
