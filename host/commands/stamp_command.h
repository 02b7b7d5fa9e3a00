// perlinde stamp: puts the selected (or a named) stamp into a document through the
// add-in's stamp command, as a click on its toolbar button does, and saves the document
// only when a stamp picture went in and no error was shown on the way.
#pragma once

#include "host/commands/command_table.h"

namespace zm::host::commands {

int StampCommand(const StampOptions& options);

} // namespace zm::host::commands
