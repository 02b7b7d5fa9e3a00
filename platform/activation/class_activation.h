// ClassActivation: creating objects of registered classes, as CoCreateInstance does.
// A class is looked up in HKEY_CLASSES_ROOT (a ProgID through its CurVer, e.g.
// "Impresk.ImpreskCtl" -> "Impresk.ImpreskCtl.1" -> CLSID), its InprocServer32
// module is loaded once per process with dlopen and asked for the class factory
// through DllGetClassObject. FreeUnusedLibraries unloads the modules whose
// DllCanUnloadNow answers S_OK.
//
// Failures come back as a ComResult whose description names the ProgID, the CLSID
// and the module path, with these codes:
//   CO_E_CLASSSTRING     a ProgID that is not registered, or a malformed "{CLSID}"
//   REGDB_E_CLASSNOTREG  a CLSID without an InprocServer32 module
//   CO_E_DLLNOTFOUND     the module file does not exist (or is not an absolute path)
//   CO_E_ERRORINDLL      the module cannot be loaded or lacks DllGetClassObject
//   and whatever DllGetClassObject or IClassFactory::CreateInstance return.
// The add-in side uses CreateObject, which raises the result as a ComError.
#pragma once

#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_result.h"

#include <string>
#include <string_view>

class ClassActivation {
public:
    // The CLSID of a ProgID, following CurVer when present.
    static ComResult CLSIDFromProgID(std::u16string_view progId, CLSID& clsid);
    // A "{CLSID}" in braces, or a ProgID.
    static ComResult CLSIDFromString(std::u16string_view text, CLSID& clsid);

    static ComResult GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
    static ComResult CreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv);
    // By ProgID or "{CLSID}".
    static ComResult CreateInstance(std::u16string_view progIdOrClsid, IUnknown* outer, REFIID riid, void** ppv);

    // Unloads every loaded module whose DllCanUnloadNow answers S_OK; a module
    // without that export stays loaded.
    static void FreeUnusedLibraries();
    // How many server modules are loaded now.
    static std::size_t LoadedModuleCount();
};

// Add-in side: the object of a class by ProgID or "{CLSID}", for interface T;
// raises the activation failure as a ComError.
template <typename T>
ComPtr<T> CreateObject(std::u16string_view progIdOrClsid)
{
    ComPtr<T> object;
    ClassActivation::CreateInstance(progIdOrClsid, nullptr, T::iid, object.PutVoid()).ThrowIfFailed();
    return object;
}

inline void CoFreeUnusedLibraries() { ClassActivation::FreeUnusedLibraries(); }
