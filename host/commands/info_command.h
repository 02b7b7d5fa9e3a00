// perlinde info: what a document holds of the system: its approval-stamp records and its
// stamp pictures, as plain text or JSON. Reads the document only.
#pragma once

#include "host/commands/command_table.h"

namespace zm::host::commands {

int InfoCommand(const InfoOptions& options);

} // namespace zm::host::commands
