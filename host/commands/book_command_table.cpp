/*
 * Exports under a fixed C name the table that holds the render and stamps commands.
 */
#include "host/commands/command_table.h"

#include "host/commands/render_command.h"

extern "C" const zm::host::commands::BookCommandTable* PerlindeBookCommandTable()
{
    using namespace zm::host::commands;
    static constexpr BookCommandTable kTable{RenderCommand, StampsCommand};
    return &kTable;
}
