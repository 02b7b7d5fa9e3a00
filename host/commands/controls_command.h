// perlinde controls: the toolbar and menu controls that the add-ins registered for a
// host offer, each with its tag (run --click) and its caption path (run --menu).
#pragma once

#include "host/commands/subcommand.h"

namespace zm::host::commands {

Subcommand AddControlsCommand(CLI::App& app);

} // namespace zm::host::commands
