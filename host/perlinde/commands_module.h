// The commands' modules of perlinde, loaded through the platform when a command is to run:
// the document commands (the host, the add-in's readers, the drawing and window libraries)
// and the stamp-book commands (the add-in module alone).
#pragma once

#include "host/commands/command_table.h"

#include <functional>

namespace zm::host::commands {

// Runs `command` with the table of its module (CommandTable or BookCommandTable) and answers
// its exit code; a module that cannot be loaded is reported on stderr and answers
// kExitCommandFailed.
template <typename Table>
int WithCommands(const std::function<int(const Table&)>& command);

} // namespace zm::host::commands
