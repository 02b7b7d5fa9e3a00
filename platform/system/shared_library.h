// A library of this installation loaded when first needed, by its file name: the program's
// own library path finds it, as it finds the libraries the program links. For a program
// that must not load, at every start, what only some of its commands use.
#pragma once

#include "platform/com/com_result.h"

#include <string>

namespace zm::system {

// The address of `symbol` in the library `file` ("libX.so"), loaded on the first call; the
// library stays loaded for the rest of the process. Fails, saying why and what to do, when
// the library cannot be found or loaded or does not export the symbol.
ComResult LibrarySymbol(const std::string& file, const std::string& symbol, void*& address);

} // namespace zm::system
