/*
 * Loads one server module, calls its registration or unregistration export and unloads it again.
 * Each way to fail gets its own ServerModuleFailure kind and a finished message, so the caller
 * only has to print and choose an exit code. The module's own error text travels through
 * ErrorInfo, which is emptied before the call and read right after it.
 */
#include "platform/activation/server_module.h"

#include "platform/com/error_info.h"
#include "platform/com/server_exports.h"
#include "platform/text/utf.h"

#include <dlfcn.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// path stays empty when the module was not found, as there is no resolved path to report then.
ServerModuleResult Failure(ServerModuleFailure kind, HRESULT hr, const std::string& text, std::string path = {})
{
    return {ComResult::Fail(hr, zm::text::FromUtf8(text)), kind, std::move(path)};
}

} // namespace

ServerModuleResult RegisterServerModule(const std::string& path, bool unregister)
{
    const char* exportName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    char resolved[PATH_MAX];
    // Makes the path absolute and resolves links; it fails if the file does not exist, with the
    // reason in errno.
    if (!realpath(path.c_str(), resolved))
        return Failure(ServerModuleFailure::NotLoaded, CO_E_DLLNOTFOUND,
                       "cannot find the module " + path + ": " + std::strerror(errno));
    // RTLD_NOW binds all functions at once, so an unresolved symbol shows up here as a load error
    // and not halfway through registration.
    void* handle = dlopen(resolved, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return Failure(ServerModuleFailure::NotLoaded, CO_E_ERRORINDLL,
                       std::string("cannot load the module ") + resolved + ": " + (why ? why : "unknown error"),
                       resolved);
    }
    auto entry = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, exportName));
    if (!entry) {
        dlclose(handle);
        return Failure(ServerModuleFailure::NoExport, E_NOINTERFACE,
                       std::string("the module ") + resolved + " does not export " + exportName +
                           "; it is not a self-registering server.",
                       resolved);
    }
    (void)ErrorInfo::Take();
    // Any error text left earlier has just been taken away, so what is found after this call comes
    // from the call itself.
    HRESULT hr = entry();
    ComResult info = ErrorInfo::Take();
    dlclose(handle);
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        std::string message = std::string(exportName) + " of " + resolved + " failed with " + code;
        // With error text the message ends like "failed with 0x80004005: text"; without it, a full
        // stop closes the sentence.
        message += info.description.empty() ? "." : ": " + zm::text::ToUtf8(info.description);
        return Failure(ServerModuleFailure::ExportFailed, hr, message, resolved);
    }
    return {ComResult::Ok(), ServerModuleFailure::None, resolved};
}
