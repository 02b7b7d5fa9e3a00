// perlinde run: starts the host on a document, lets its add-ins connect, runs one
// command and closes.
#pragma once

#include "host/commands/command_table.h"

namespace zm::host::commands {

int RunCommand(const RunOptions& options);

} // namespace zm::host::commands
