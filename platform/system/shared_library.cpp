/*
 * Finds a symbol in a library given by path. LibrarySymbol settles which file is meant, opens it
 * and looks the symbol up, with a failure text of its own for each step; ModuleEntry turns that
 * result into a bool and a line on stderr. After a failure address is null.
 */
#include "platform/system/shared_library.h"

#include "platform/text/utf.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zm::system {

ComResult LibrarySymbol(const std::string& path, const std::string& symbol, void*& address)
{
    address = nullptr;
    std::filesystem::path file = path;
    if (file.is_relative()) {
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec || program.empty())
            return ComResult::Fail(CO_E_DLLNOTFOUND, u"The program's own file cannot be told (" +
                                                         zm::text::FromUtf8(ec.message()) + u"), so the library " +
                                                         zm::text::FromUtf8(path) + u" beside it cannot be found.");
        // With the program at /opt/app/bin/tool, ../lib/libX.so becomes /opt/app/lib/libX.so. The
        // result contains a slash, so dlopen takes it as a path and does not search for it.
        file = (program.parent_path() / file).lexically_normal();
    }
    const std::u16string shown = zm::text::FromUtf8(file.string());
    // The handle is not closed, since that could unmap the code behind address. Opening the same
    // library again gives the same handle.
    void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror clears its message, so it is called once and kept; it may also be null.
        const char* why = dlerror();
        return ComResult::Fail(CO_E_DLLNOTFOUND, u"The library " + shown + u" cannot be loaded (" +
                                                     zm::text::FromUtf8(why ? why : "unknown error") +
                                                     u"); reinstall the program or build it again.");
    }
    address = dlsym(handle, symbol.c_str());
    if (!address)
        return ComResult::Fail(CO_E_ERRORINDLL, u"The library " + shown + u" has no " + zm::text::FromUtf8(symbol) +
                                                    u"; it belongs to another version of the program, reinstall it.");
    return ComResult::Ok();
}

bool ModuleEntry(const std::string& path, const std::string& symbol, const char* without, void*& address)
{
    const ComResult r = LibrarySymbol(path, symbol, address);
    if (r.Failed())
        std::fprintf(stderr, "%s: %s\n", without, zm::text::ToUtf8(r.description).c_str());
    return r.Succeeded();
}

} // namespace zm::system
