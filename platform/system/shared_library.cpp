#include "platform/system/shared_library.h"

#include "platform/text/utf.h"

#include <dlfcn.h>

namespace zm::system {

ComResult LibrarySymbol(const std::string& file, const std::string& symbol, void*& address)
{
    address = nullptr;
    // A name without a folder: only the program's library path is searched, never the
    // working folder.
    if (file.empty() || file.find('/') != std::string::npos)
        return ComResult::Fail(E_INVALIDARG, u"The library name \"" + zm::text::FromUtf8(file) + u"\" is no file name.");
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return ComResult::Fail(CO_E_DLLNOTFOUND, u"The library " + zm::text::FromUtf8(file) + u" cannot be loaded (" +
                                                     zm::text::FromUtf8(why ? why : "unknown error") +
                                                     u"); reinstall the program or build it again.");
    }
    address = dlsym(handle, symbol.c_str());
    if (!address)
        return ComResult::Fail(CO_E_ERRORINDLL, u"The library " + zm::text::FromUtf8(file) + u" has no " +
                                                    zm::text::FromUtf8(symbol) +
                                                    u"; it belongs to another version of the program, reinstall it.");
    return ComResult::Ok();
}

} // namespace zm::system
