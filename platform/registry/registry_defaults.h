// RegistryDefaults: the keys a Windows installation always has and this system
// reads, answered when the hive itself lacks them: the current user's
// application-data folder ("Shell Folders" and "User Shell Folders" AppData),
// which is $XDG_CONFIG_HOME, else ~/.config. A value written over them is stored
// in the hive as any other and wins from then on.
#pragma once

#include "platform/registry/registry_node.h"

#include <string>

class RegistryDefaults {
public:
    // The default keys of a hive (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE).
    static RegistryNode Hive(RegRoot hive);
    // $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
    static std::string ConfigFolder();
    // Creates the configuration folder (and its missing parents) with mode 0700, as the XDG
    // base directory rules ask of a program about to write there, when path (native form)
    // names it and it is missing. Any other folder is left alone: one the user named must
    // exist already. True when path is then an existing folder; a folder another process
    // made meanwhile counts.
    static bool CreateConfigFolder(std::string path);
};
