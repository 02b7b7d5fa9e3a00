// perlinde run: starts the host on a document, lets its add-ins connect, runs one
// command and closes.
#pragma once

#include "host/commands/subcommand.h"

namespace zm::host::commands {

Subcommand AddRunCommand(CLI::App& app);

} // namespace zm::host::commands
