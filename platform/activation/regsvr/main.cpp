// zmregsvr: loads a server module and calls its DllRegisterServer, or with -u its
// DllUnregisterServer, as a server is registered on installation.
#include "platform/activation/server_module.h"
#include "platform/text/utf.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exit codes, stated in --help.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitNotLoaded = 3;
constexpr int kExitNoExport = 4;
constexpr int kExitFailed = 5;

// Prints the failure to stderr and hands the exit code back, so that a caller can report and
// return in one statement.
int Fail(int code, const ServerModuleResult& r)
{
    std::fprintf(stderr, "zmregsvr: %s\n", zm::text::ToUtf8(r.result.description).c_str());
    return code;
}

// Handles one module and gives the exit code for it. The success line shows the resolved absolute
// path, which may differ from the argument given.
int RunOne(const std::string& given, bool unregister, bool quiet)
{
    const ServerModuleResult r = RegisterServerModule(given, unregister);
    switch (r.failure) {
    case ServerModuleFailure::None: break;
    case ServerModuleFailure::NotLoaded: return Fail(kExitNotLoaded, r);
    case ServerModuleFailure::NoExport: return Fail(kExitNoExport, r);
    case ServerModuleFailure::ExportFailed: return Fail(kExitFailed, r);
    }
    // -s silences only this line; failures have already returned through Fail, which prints
    // regardless.
    if (!quiet)
        std::printf("%s %s\n", unregister ? "Unregistered" : "Registered", r.modulePath.c_str());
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
    // A vector option takes one or more paths, and required() makes an empty command line a usage
    // error.
    app.add_option("module", modules, "path of a server module (.so)")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would
        // end with the usage code. exit prints the help text and returns 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints. Its return value, one of CLI11's own codes, is dropped
        // in favour of the documented 2.
        app.exit(e);
        return kExitUsage;
    }
    // Modules handled before the failing one keep their new state; nothing is rolled back.
    for (const std::string& m : modules)
        if (int rc = RunOne(m, unregister, quiet); rc != kExitOk) return rc;
    return kExitOk;
}
