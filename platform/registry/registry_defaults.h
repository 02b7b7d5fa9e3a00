// RegistryDefaults: the keys a Windows installation always has and this system
// reads, answered when the hive itself lacks them: the current user's
// application-data folder ("Shell Folders" and "User Shell Folders" AppData),
// which is $XDG_CONFIG_HOME, else ~/.config. A value written over them is stored
// in the hive as any other and wins from then on.
#pragma once

#include "platform/registry/registry_node.h"

class RegistryDefaults {
public:
    // The default keys of a hive (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE).
    static RegistryNode Hive(RegRoot hive);
    // $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
    static std::string ConfigFolder();
};
