#include "host/perlinde/commands_module.h"

#include "platform/system/shared_library.h"
#include "platform/text/utf.h"

#include <iostream>
#include <string>

namespace zm::host::commands {

int WithCommands(const std::function<int(const CommandTable&)>& command)
{
    // Installed as the build lays it out: bin/perlinde, lib/<module>.
    void* address = nullptr;
    const ComResult r = zm::system::LibrarySymbol(std::string("../lib/") + kCommandsModule, kCommandTableExport, address);
    const CommandTable* table = r.Succeeded() ? reinterpret_cast<CommandTableFn>(address)() : nullptr;
    if (!table) {
        std::cerr << "perlinde: " << zm::text::ToUtf8(r.description) << "\n";
        return kExitCommandFailed;
    }
    return command(*table);
}

} // namespace zm::host::commands
