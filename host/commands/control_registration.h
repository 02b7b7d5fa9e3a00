// Registers the system's modules on first use: when a module does not serve
// its class, perlinde calls the self-registration of the module of its
// installation (lib/<module> beside bin/perlinde), as zmregsvr would. The
// seal control (libImpresk.so) and the add-in (libArdelix.so, which also
// enters itself as a COM add-in of Word, Excel and PowerPoint).
#pragma once

#include <string>

namespace zm::host::commands {

// True when the seal control's module serves its class (registering it first
// when needed); otherwise false with what went wrong and what to do.
bool EnsureControlRegistered(std::u16string& strError);
// The same for the add-in's Word designer. A registered add-in is never
// registered again, so an add-in the user unloaded stays unloaded.
bool EnsureAddinRegistered(std::u16string& strError);

} // namespace zm::host::commands
