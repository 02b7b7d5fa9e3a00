// Calling a server module's self-registration, as an installer does: the module is
// loaded by its absolute path (it records that path as its InprocServer32) and its
// DllRegisterServer or DllUnregisterServer is called.
#pragma once

#include "platform/com/com_result.h"

#include <string>

enum class ServerModuleFailure { None, NotLoaded, NoExport, ExportFailed };

struct ServerModuleResult {
    ComResult result;
    ServerModuleFailure failure = ServerModuleFailure::None;
    std::string modulePath;   // the absolute path that was loaded, when it was found
};

// Registers (or unregisters) the module at `path`. On failure the description says
// which module and why, with the module's own error text when it left one.
ServerModuleResult RegisterServerModule(const std::string& path, bool unregister = false);
