// Finding a registered type library, as LoadRegTypeLib does: through the registry to the
// module that holds it.
#pragma once

#include "platform/com/type_info.h"

#include <cstdint>

// The library registered under HKEY_CLASSES_ROOT\TypeLib\{libid}\major.minor\lcid (hex)\linux64,
// taken from that module's DllGetTypeLib. TYPE_E_LIBNOTREGISTERED when the keys are missing,
// TYPE_E_CANTLOADLIBRARY when the module cannot be loaded or exports no library.
HRESULT LoadRegTypeLib(const GUID& libid, std::uint16_t majorVersion, std::uint16_t minorVersion, LCID lcid, ITypeLib** lib);
