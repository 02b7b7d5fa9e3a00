// The commands' module of perlinde (the host, the add-in's readers, the drawing and window
// libraries), loaded through the platform when a command is to run.
#pragma once

#include "host/commands/command_table.h"

#include <functional>

namespace zm::host::commands {

// Runs `command` with the module's table and answers its exit code; a module that cannot
// be loaded is reported on stderr and answers kExitCommandFailed.
int WithCommands(const std::function<int(const CommandTable&)>& command);

} // namespace zm::host::commands
