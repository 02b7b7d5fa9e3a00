/*
 * Fetches a command table from its shared library and runs one call on it, or reports the failed
 * lookup.
 */
#include "host/perlinde/commands_module.h"

#include "platform/system/shared_library.h"
#include "platform/text/utf.h"

#include <iostream>
#include <string>

namespace zm::host::commands {

template <typename Table>
int WithCommands(const std::function<int(const Table&)>& command)
{
    // Installed as the build lays it out: bin/perlinde, lib/<module>.
    void* address = nullptr;
    const ComResult r = zm::system::LibrarySymbol(std::string("../lib/") + Table::kModule, Table::kExport, address);
    // Null covers both a failed lookup and an entry point that returned no table; the address is
    // called only after success.
    const Table* table = r.Succeeded() ? reinterpret_cast<const Table* (*)()>(address)() : nullptr;
    if (!table) {
        std::cerr << "perlinde: " << zm::text::ToUtf8(r.description) << "\n";
        return kExitCommandFailed;
    }
    return command(*table);
}

// The template's body is visible only here, so a further table type needs its own instantiation or
// its callers fail to link.
template int WithCommands<CommandTable>(const std::function<int(const CommandTable&)>&);
template int WithCommands<BookCommandTable>(const std::function<int(const BookCommandTable&)>&);

} // namespace zm::host::commands
