/*
 * Looks up the module that holds a type library and fetches the library through its DllGetTypeLib
 * export. The match is exact: no other version or language is tried when the key is missing.
 */
#include "platform/activation/type_library_registration.h"

#include "platform/registry/registry_key.h"
#include "platform/text/utf.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace {

// Lower-case hex without prefix or padding: 1033 gives "409", 0 gives "0".
std::u16string Hex(LCID lcid)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", unsigned(lcid));
    return zm::text::FromUtf8(digits);
}

} // namespace

HRESULT LoadRegTypeLib(const GUID& libid, std::uint16_t majorVersion, std::uint16_t minorVersion, LCID lcid, ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = nullptr;
    // Version 1.0 with lcid 1033 gives TypeLib\{libid}\1.0\409\linux64; the version parts are
    // decimal, the language hex.
    const std::u16string key = u"TypeLib\\" + libid.ToU16String() + u"\\" +
                               zm::text::FromUtf8(std::to_string(majorVersion) + "." + std::to_string(minorVersion)) + u"\\" +
                               Hex(lcid) + u"\\linux64";
    RegistryKey reg;
    std::u16string path;
    if (RegistryKey::Open(HKEY_CLASSES_ROOT, key, KEY_READ, reg).Failed() || reg.QueryString(u"", path).Failed() ||
        path.empty())
        return TYPE_E_LIBNOTREGISTERED;
    // The module is opened for the call only: the library it gives holds copies, no code
    // or data of the module.
    void* handle = dlopen(zm::text::ToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return TYPE_E_CANTLOADLIBRARY;
    auto getTypeLib = reinterpret_cast<DllGetTypeLibFn>(dlsym(handle, "DllGetTypeLib"));
    // A module without the export is reported like one that does not load, but still passes
    // through dlclose below.
    const HRESULT hr = getTypeLib ? getTypeLib(lib) : TYPE_E_CANTLOADLIBRARY;
    dlclose(handle);
    if (FAILED(hr)) *lib = nullptr;
    return hr;
}
