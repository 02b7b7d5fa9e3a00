// perlinde info: what a document holds of the system: its approval-stamp records and its
// stamp pictures, as plain text or JSON. Reads the document only.
#pragma once

#include "host/commands/subcommand.h"

namespace zm::host::commands {

Subcommand AddInfoCommand(CLI::App& app);

} // namespace zm::host::commands
