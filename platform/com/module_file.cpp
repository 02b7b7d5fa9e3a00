/*
 * Finds the file of a loaded module by asking the dynamic loader which module contains an address.
 */
#include "platform/com/module_file.h"

#include "platform/text/utf.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

std::string ModuleFile::PathOf(const void* address)
{
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
    // dladdr gives the name the module was loaded by, which may be relative.
    char resolved[PATH_MAX];
    // Also resolves symbolic links. If it fails, the loader's own name is returned as it is.
    if (realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
}

std::u16string ModuleFile::PathOfU16(const void* address) { return zm::text::FromUtf8(PathOf(address)); }

std::string ModuleFile::Beside(const void* address, const std::string& file)
{
    const std::string self = PathOf(address);
    const std::size_t slash = self.find_last_of('/');
    // For "/opt/a/libx.so" and "y.so" this gives "/opt/a/y.so"; without a slash in the module's
    // path, "./y.so".
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/" + file;
}
