// perlinde controls: the toolbar and menu controls that the add-ins registered for a
// host offer, each with its tag (run --click) and its caption path (run --menu).
#pragma once

#include "host/commands/command_table.h"

namespace zm::host::commands {

int ControlsCommand(const ControlsOptions& options);

} // namespace zm::host::commands
