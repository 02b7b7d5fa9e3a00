// A library of this installation loaded when first needed: for a program that must not load,
// at every start, what only some of its commands use.
#pragma once

#include "platform/com/com_result.h"

#include <string>

namespace zm::system {

// The address of `symbol` in the library at `path`, loaded on the first call; the library
// stays loaded for the rest of the process. `path` is absolute, or relative to the folder of
// the program's own file (its links resolved), as "../lib/libX.so": never to the working
// folder, and no search path decides which file it is. Fails, saying why and what to do,
// when the library cannot be found or loaded or does not export the symbol.
ComResult LibrarySymbol(const std::string& path, const std::string& symbol, void*& address);

// For a part of the platform in a module of its own: the object its entry `T* symbol()`
// answers. When the module cannot be loaded, prints on stderr `without` (what the process
// then goes without) and why, and answers nullptr; the caller stands in with an object of
// its own.
bool ModuleEntry(const std::string& path, const std::string& symbol, const char* without, void*& address);
template <typename T>
T* ModuleObject(const std::string& path, const std::string& symbol, const char* without)
{
    void* address = nullptr;
    return ModuleEntry(path, symbol, without, address) ? reinterpret_cast<T* (*)()>(address)() : nullptr;
}

} // namespace zm::system
