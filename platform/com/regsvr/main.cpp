// zmregsvr: loads a server module and calls its DllRegisterServer, or with -u its
// DllUnregisterServer, as a server is registered on installation.
#include "platform/com/error_info.h"
#include "platform/com/server_exports.h"
#include "platform/text/utf.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

// Exit codes, stated in --help.
constexpr int kExitOk = 0;
// Scripts can rely on these numbers; the footer in main repeats them as text, so change both
// together.
constexpr int kExitUsage = 2;
constexpr int kExitNotLoaded = 3;
constexpr int kExitNoExport = 4;
constexpr int kExitFailed = 5;

// Hands code back, so that a caller can report and leave in one return statement.
int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "zmregsvr: %s\n", message.c_str());
    return code;
}

// Handles one module from loading to closing and returns an exit code. Each failure prints its own
// message, so main only passes the code on.
int RunOne(const std::string& given, bool unregister, bool quiet)
{
    const char* exportName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    // The module records its own path: load it by its absolute one.
    char resolved[PATH_MAX];
    if (!realpath(given.c_str(), resolved))
        return Fail(kExitNotLoaded, "cannot find the module " + given + ": " + std::strerror(errno));
    // RTLD_NOW makes an unresolved symbol fail here with a message, not halfway through the
    // registration.
    void* handle = dlopen(resolved, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return Fail(kExitNotLoaded, std::string("cannot load the module ") + resolved + ": " + (why ? why : "unknown error"));
    }
    auto entry = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, exportName));
    if (!entry) {
        // No return after a successful dlopen may skip dlclose.
        dlclose(handle);
        return Fail(kExitNoExport, std::string("the module ") + resolved + " does not export " + exportName +
                                       "; it is not a self-registering server.");
    }
    (void)ErrorInfo::Take();
    HRESULT hr = entry();
    // Taken right after the call, while the thread's error object is still the one from this
    // entry; the Take before the call dropped any older one.
    ComResult info = ErrorInfo::Take();
    dlclose(handle);
    // The text is built after dlclose from locals alone: resolved, exportName and info. A success
    // code other than S_OK, such as S_FALSE, counts as done.
    if (FAILED(hr)) {
        char code[16];
        // The cast gives %X the unsigned value it expects: E_ACCESSDENIED prints as 0x80070005,
        // ten characters and a null in the 16 of code.
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        std::string message = std::string(exportName) + " of " + resolved + " failed with " + code;
        if (!info.description.empty()) message += ": " + zm::text::ToUtf8(info.description);
        else message += ".";
        return Fail(kExitFailed, message);
    }
    if (!quiet)
        std::printf("%s %s\n", unregister ? "Unregistered" : "Registered", resolved);
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Registers in-process server modules in the registry (calls their DllRegisterServer), "
                 "or unregisters them with -u.\n"
                 "The registry lives in $PERLINDE_REGISTRY_ROOT, else $XDG_CONFIG_HOME/Zelmarc/registry "
                 "(~/.config/Zelmarc/registry)."};
    app.footer("Exit status: 0 done; 2 wrong usage; 3 a module cannot be found or loaded; "
               "4 a module lacks the export; 5 the export failed.\n"
               "Modules are handled in order; the first failure stops.");
    bool unregister = false;
    bool quiet = false;
    std::vector<std::string> modules;
    app.add_flag("-u,--unregister", unregister, "call DllUnregisterServer instead of DllRegisterServer");
    app.add_flag("-s,--silent", quiet, "print nothing on success");
    app.add_option("module", modules, "path of a server module (.so)")->required();
    // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would end
    // with the status for wrong usage.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own code is dropped in favour of the documented 2.
        app.exit(e);
        return kExitUsage;
    }
    // Stops at the first failure without undoing anything: if the second of three modules fails,
    // the first stays registered and the third is not tried.
    for (const std::string& m : modules)
        if (int rc = RunOne(m, unregister, quiet); rc != kExitOk) return rc;
    return kExitOk;
}
