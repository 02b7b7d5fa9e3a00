// perlinde render: draws the selected (or a named) stamp of the user's stamp
// book into a picture file; perlinde stamps: lists the stamp book.
#pragma once

#include "host/commands/subcommand.h"

namespace zm::host::commands {

Subcommand AddRenderCommand(CLI::App& app);
Subcommand AddStampsCommand(CLI::App& app);

} // namespace zm::host::commands
