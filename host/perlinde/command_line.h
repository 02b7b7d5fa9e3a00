// The subcommands of perlinde with their options, help texts and exit codes. Each runs
// through the commands' module, which is loaded only then.
#pragma once

#include "host/perlinde/subcommand.h"

namespace zm::host::commands {

Subcommand AddStampCommand(CLI::App& app);
Subcommand AddInfoCommand(CLI::App& app);
Subcommand AddRunCommand(CLI::App& app);
Subcommand AddRenderCommand(CLI::App& app);
Subcommand AddStampsCommand(CLI::App& app);
Subcommand AddControlsCommand(CLI::App& app);

} // namespace zm::host::commands
