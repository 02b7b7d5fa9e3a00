// The control module's exports: the class factory of ImpreskCtl, the unload answer and the
// registration class activation needs (ProgIDs with CurVer, the CLSID with InprocServer32).
#include "control/IImpreskCtl.h"
#include "control/ImpreskCtl.h"

#include "platform/com/class_factory.h"
#include "platform/com/module_file.h"
#include "platform/com/server_exports.h"
#include "platform/com/server_registration.h"

namespace {

// The module's lock count: live objects and server locks.
ComModule g_module;

constexpr char16_t kImpreskCtlDescription[] = u"Zelmarc/COM Corvane";

const ClassEntry kClasses[] = {
    {CLSID_ImpreskCtl, ClassFactory::CreatorOf<ImpreskCtl>(), true},
};

ServerRegistration::Class ImpreskCtlClass()
{
    return ServerRegistration::Class{CLSID_ImpreskCtl, kImpreskCtlDescription, kImpreskCtlProgIdVersioned,
                                     kImpreskCtlProgId};
}

} // namespace

HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** ppv)
{
    return GetClassObjectFromTable(g_module, kClasses, clsid, iid, ppv);
}

HRESULT DllCanUnloadNow()
{
    return g_module.CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    reg.AddClass(ImpreskCtlClass());
    return reg.Commit();
}

HRESULT DllUnregisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    reg.RemoveClass(ImpreskCtlClass());
    return reg.Commit();
}
