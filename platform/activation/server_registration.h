// ServerRegistration: what a module's DllRegisterServer and DllUnregisterServer
// write, collected into one registry transaction so that a registration that
// fails part-way leaves no half-written class.
//
//     HRESULT DllRegisterServer()
//     {
//         ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
//         std::u16string key = reg.AddClass({kClsid, u"Zelmarc/COM Corvane", u"Impresk.ImpreskCtl.1",
//                                            u"Impresk.ImpreskCtl"});
//         reg.Transaction().CreateKey(HKEY_CLASSES_ROOT, key + u"\\Control");
//         return reg.Commit();
//     }
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/registry/registry_transaction.h"

#include <string>

class ServerRegistration {
public:
    struct Class {
        CLSID clsid;
        std::u16string description;                 // default value of the ProgIDs and the CLSID key
        std::u16string progId;                      // "Impresk.ImpreskCtl.1"
        std::u16string versionIndependentProgId;    // "Impresk.ImpreskCtl"; may be empty
        std::u16string threadingModel = u"Apartment";
    };

    // modulePath: the module's absolute path (ModuleFile::PathOfU16 of one of its
    // own internal symbols), written as InprocServer32.
    explicit ServerRegistration(std::u16string modulePath) : m_modulePath(std::move(modulePath)) {}

    // The ProgID keys (CLSID and, for the version-independent one, CurVer) and the
    // CLSID key, replaced whole: description, ProgID, VersionIndependentProgID,
    // InprocServer32 with ThreadingModel. Gives "CLSID\{...}" for further keys.
    std::u16string AddClass(const Class& cls);
    // Removes the class's CLSID key and its ProgIDs.
    void RemoveClass(const Class& cls);

    RegistryTransaction& Transaction() { return m_tx; }
    const std::u16string& ModulePath() const { return m_modulePath; }

    // Writes everything or nothing; a failure is also left in the thread's
    // ErrorInfo with its description, for zmregsvr to show.
    HRESULT Commit();

private:
    std::u16string m_modulePath;
    RegistryTransaction m_tx;
    bool m_noModule = false;
};
