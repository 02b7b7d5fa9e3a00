// Registers the seal control module on first use: when its class cannot be
// created, perlinde calls the self-registration of the module of its
// installation (lib/libImpresk.so beside bin/perlinde), as zmregsvr would.
#pragma once

#include <string>

namespace zm::host::commands {

// True when the seal control's class can be created (registering it first
// when needed); otherwise false with what went wrong and what to do.
bool EnsureControlRegistered(std::u16string& strError);

} // namespace zm::host::commands
