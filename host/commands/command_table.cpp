/*
 * Exports the table of the stamp, info, run and controls commands under the unmangled name that
 * CommandTable::kExport holds as a string.
 */
#include "host/commands/command_table.h"

#include "host/commands/controls_command.h"
#include "host/commands/info_command.h"
#include "host/commands/run_command.h"
#include "host/commands/stamp_command.h"

extern "C" const zm::host::commands::CommandTable* PerlindeCommandTable()
{
    using namespace zm::host::commands;
    static constexpr CommandTable kTable{StampCommand, InfoCommand, RunCommand, ControlsCommand};
    return &kTable;
}
