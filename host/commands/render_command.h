// perlinde render: draws the selected (or a named) stamp of the user's stamp
// book into a picture file; perlinde stamps: lists the stamp book.
#pragma once

#include "host/commands/command_table.h"

namespace zm::host::commands {

int RenderCommand(const RenderOptions& options);
int StampsCommand();

} // namespace zm::host::commands
