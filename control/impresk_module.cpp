// The control module's exports: the object map (ImpreskCtl, which may be aggregated, and its
// property page ImpreskPpg) with their class factories, the unload answer from the module's
// lock count, and registration: both classes' registry entries and the type library's
// registered description, written and removed as one transaction.
#include "control/IImpreskCtl.h"
#include "control/ImpreskCtl.h"
#include "control/ImpreskPpg.h"
#include "control/impresk_type_library.h"

#include "platform/com/class_factory.h"
#include "platform/com/module_file.h"
#include "platform/com/server_exports.h"
#include "platform/activation/server_registration.h"

namespace {

// The module's lock count: live objects and server locks.
ComModule g_module;

constexpr const char16_t* kImpreskCtlDescription = impresk::kImpreskCtlHelp;
constexpr const char16_t* kImpreskPpgDescription = impresk::kImpreskPpgHelp;
constexpr char16_t kImpreskPpgProgIdVersioned[] = u"Impresk.ImpreskPpg.1";
constexpr char16_t kImpreskPpgProgId[] = u"Impresk.ImpreskPpg";
constexpr char16_t kMiscStatus[] = u"131473";
constexpr char16_t kPrimaryVerb[] = u"ﾌﾟﾛﾊﾟﾃｨ(&P)..., 0, 2";
constexpr char16_t kTypeLibVersion[] = u"2.0";
constexpr const char16_t* kTypeLibDescription = impresk::kTypeLibHelp;
constexpr char16_t kToolboxBitmapId[] = u", 101";
// The type library's locale 0x0409 and the key its module is registered under.
constexpr char16_t kTypeLibLocaleKey[] = u"\\409\\linux64";

const ClassEntry kClasses[] = {
    {CLSID_ImpreskCtl, ClassFactory::CreatorOf<ImpreskCtl>(), true},
    {CLSID_ImpreskPpg, ClassFactory::CreatorOf<ImpreskPpg>(), false},
};

ServerRegistration::Class ImpreskCtlClass()
{
    return ServerRegistration::Class{CLSID_ImpreskCtl, kImpreskCtlDescription, kImpreskCtlProgIdVersioned,
                                     kImpreskCtlProgId};
}

ServerRegistration::Class ImpreskPpgClass()
{
    return ServerRegistration::Class{CLSID_ImpreskPpg, kImpreskPpgDescription, kImpreskPpgProgIdVersioned,
                                     kImpreskPpgProgId};
}

std::u16string TypeLibKey() { return u"TypeLib\\" + LIBID_IMPRESKLib.ToU16String(); }

// The interfaces the type library describes, for callers that look an interface up by its IID.
struct LibraryInterface {
    const IID* iid;
    const char16_t* name;
};
const LibraryInterface kLibraryInterfaces[] = {
    {&IID_IImpreskCtl, u"IImpreskCtl"},
    {&DIID__IImpreskCtlEvents, u"_IImpreskCtlEvents"},
};

// Registers the type library: its name and version with the module that carries it.
void AddTypeLibrary(ServerRegistration& reg)
{
    RegistryTransaction& tx = reg.Transaction();
    const std::u16string lib = TypeLibKey();
    const std::u16string version = lib + u"\\" + kTypeLibVersion;
    tx.DeleteTree(HKEY_CLASSES_ROOT, lib);
    tx.SetString(HKEY_CLASSES_ROOT, version, u"", kTypeLibDescription);
    tx.SetString(HKEY_CLASSES_ROOT, version + kTypeLibLocaleKey, u"", reg.ModulePath());
    tx.SetString(HKEY_CLASSES_ROOT, version + u"\\FLAGS", u"", u"0");
    for (const LibraryInterface& i : kLibraryInterfaces) {
        const std::u16string key = u"Interface\\" + i.iid->ToU16String();
        tx.DeleteTree(HKEY_CLASSES_ROOT, key);
        tx.SetString(HKEY_CLASSES_ROOT, key, u"", i.name);
        tx.SetString(HKEY_CLASSES_ROOT, key + u"\\TypeLib", u"", LIBID_IMPRESKLib.ToU16String());
        tx.SetString(HKEY_CLASSES_ROOT, key + u"\\TypeLib", u"Version", kTypeLibVersion);
    }
}

// The control's entries beyond those of every class.
void AddControlKeys(ServerRegistration& reg, const std::u16string& key)
{
    RegistryTransaction& tx = reg.Transaction();
    tx.CreateKey(HKEY_CLASSES_ROOT, std::u16string(kImpreskCtlProgIdVersioned) + u"\\Insertable");
    tx.CreateKey(HKEY_CLASSES_ROOT, key + u"\\Programmable");
    tx.CreateKey(HKEY_CLASSES_ROOT, key + u"\\Control");
    tx.CreateKey(HKEY_CLASSES_ROOT, key + u"\\Insertable");
    tx.SetString(HKEY_CLASSES_ROOT, key + u"\\ToolboxBitmap32", u"", reg.ModulePath() + kToolboxBitmapId);
    tx.SetString(HKEY_CLASSES_ROOT, key + u"\\MiscStatus", u"", u"0");
    tx.SetString(HKEY_CLASSES_ROOT, key + u"\\MiscStatus\\1", u"", kMiscStatus);
    tx.SetString(HKEY_CLASSES_ROOT, key + u"\\TypeLib", u"", LIBID_IMPRESKLib.ToU16String());
    tx.SetString(HKEY_CLASSES_ROOT, key + u"\\Version", u"", kTypeLibVersion);
    tx.SetString(HKEY_CLASSES_ROOT, key + u"\\Verb\\0", u"", kPrimaryVerb);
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

// The stand-in for the type library resource: LoadRegTypeLib finds the module through the
// keys AddTypeLibrary writes and takes the library from here.
ZM_SERVER_EXPORT HRESULT DllGetTypeLib(ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = impresk::ImpreskTypeLib().Detach();
    return S_OK;
}

HRESULT DllRegisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    AddControlKeys(reg, reg.AddClass(ImpreskCtlClass()));
    reg.Transaction().CreateKey(HKEY_CLASSES_ROOT, reg.AddClass(ImpreskPpgClass()) + u"\\Programmable");
    AddTypeLibrary(reg);
    return reg.Commit();
}

HRESULT DllUnregisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    reg.RemoveClass(ImpreskCtlClass());
    reg.RemoveClass(ImpreskPpgClass());
    reg.Transaction().DeleteTree(HKEY_CLASSES_ROOT, TypeLibKey());
    for (const LibraryInterface& i : kLibraryInterfaces)
        reg.Transaction().DeleteTree(HKEY_CLASSES_ROOT, u"Interface\\" + i.iid->ToU16String());
    return reg.Commit();
}
