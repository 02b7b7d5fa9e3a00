// perlinde: the Office stand-in's command line. It parses the command line (and answers
// --help) itself; a command runs in the commands' module (host/commands).
#include "host/perlinde/command_line.h"

#include <CLI/CLI.hpp>

#include <vector>

int main(int argc, char** argv)
{
    using namespace zm::host::commands;
    CLI::App app{"perlinde - places seal stamps into Word, Excel and PowerPoint documents"};
    app.require_subcommand(1);
    std::vector<Subcommand> commands{AddStampCommand(app), AddInfoCommand(app), AddRunCommand(app),
                                     AddRenderCommand(app), AddStampsCommand(app), AddControlsCommand(app)};
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    for (auto& c : commands)
        if (c.command->parsed())
            return c.run();
    return kExitUsage;
}

#if defined(__SANITIZE_ADDRESS__)
// The leak checker takes its suppressions from the program and the libraries it starts with;
// the platform's own (fontconfig keeps its configuration unreachable for the life of the
// process) sit in a library this program loads later, with its commands.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
