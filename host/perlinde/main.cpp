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
