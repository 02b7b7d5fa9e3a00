// ModuleFile: the file a loaded module was read from, as a server needs it for its
// InprocServer32 entry.
#pragma once

#include <string>

class ModuleFile {
public:
    // The absolute path of the executable or shared library that contains address
    // (a function or variable of that module); "" when it cannot be told.
    static std::string PathOf(const void* address);
    static std::u16string PathOfU16(const void* address);
    // `file` in the folder of that module, as an installation lays out libraries beside each
    // other (a path of its own, not a search path).
    static std::string Beside(const void* address, const std::string& file);
};
