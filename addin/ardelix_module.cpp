// The add-in module's exports: the object map of its creatable classes (the
// three add-in designers, the stamp book, the user settings, the stamp log,
// the document property classes and the smart-tag classes) with their class factories, the unload answer
// from the module's lock count, the type library, and registration: the
// classes, the type library and the designers' COM add-in entries for the
// current user's Word, Excel and PowerPoint, written and removed as one
// transaction.
#include "addin/dsrExcel.h"
#include "addin/dsrPowerPoint.h"
#include "addin/dsrWord.h"
#include "addin/smarttags/CZmStampSmartTag.h"
#include "addin/smarttags/CZmStampSmartTag_Stamp.h"
#include "addin/smarttags/CZmStampSmartTag_Zelmarc.h"
#include "addin/smarttags/SmartTagAction.h"
#include "addin/smarttags/SmartTagRecognizer.h"
#include "addin/ardelix_type_library.h"
#include "addin/docprops_builtin_face.h"
#include "addin/docprops_custom_face.h"
#include "addin/docprops_face.h"
#include "addin/stamp_book_face.h"
#include "addin/stamp_book_user_face.h"
#include "addin/stamp_log_face.h"

#include "platform/com/class_factory.h"
#include "platform/com/module_file.h"
#include "platform/com/server_exports.h"
#include "platform/activation/server_registration.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The module's lock count: live objects and server locks.
ComModule g_module;

constexpr char16_t kFriendlyName[] = u"Perlinde";
// Loaded, and loaded when the host starts.
constexpr std::uint32_t kLoadBehavior = 3;

struct Designer {
    CLSID clsid;
    const char16_t* progId;
    const char16_t* hostKey;
    const char16_t* description;
};

const Designer kDesigners[] = {
    {dsrWord::clsid, dsrWord::kProgId, u"Software\\Microsoft\\Office\\Word", u"Word アドイン電子スタンプ"},
    {dsrExcel::clsid, dsrExcel::kProgId, u"Software\\Microsoft\\Office\\Excel", u"Excel アドイン電子スタンプ"},
    {dsrPowerPoint::clsid, dsrPowerPoint::kProgId, u"Software\\Microsoft\\Office\\PowerPoint",
     u"PowerPoint アドイン電子スタンプ"},
};

// The smart-tag classes: the host creates the recognizer and the action from
// the keys RegisterSmartTag writes.
constexpr char16_t kSmartTagRecognizerKey[] =
    u"Software\\Microsoft\\Office\\Common\\Smart Tag\\Recognizers\\Ardelix.SmartTagRecognizer";
constexpr char16_t kSmartTagActionKey[] =
    u"Software\\Microsoft\\Office\\Common\\Smart Tag\\Actions\\Ardelix.SmartTagAction";

struct SmartTagClass {
    CLSID clsid;
    const char16_t* progId;
};

const SmartTagClass kSmartTagClasses[] = {
    {SmartTagRecognizer::clsid, SmartTagRecognizer::kProgId},
    {SmartTagAction::clsid, SmartTagAction::kProgId},
    {CZmStampSmartTag::clsid, CZmStampSmartTag::kProgId},
    {CZmStampSmartTag_Stamp::clsid, CZmStampSmartTag_Stamp::kProgId},
    {CZmStampSmartTag_Zelmarc::clsid, CZmStampSmartTag_Zelmarc::kProgId},
};

const ClassEntry kClasses[] = {
    {dsrWord::clsid, ClassFactory::CreatorOf<dsrWord>(), false},
    {dsrExcel::clsid, ClassFactory::CreatorOf<dsrExcel>(), false},
    {dsrPowerPoint::clsid, ClassFactory::CreatorOf<dsrPowerPoint>(), false},
    {SmartTagRecognizer::clsid, ClassFactory::CreatorOf<SmartTagRecognizer>(), false},
    {SmartTagAction::clsid, ClassFactory::CreatorOf<SmartTagAction>(), false},
    {CZmStampSmartTag::clsid, ClassFactory::CreatorOf<CZmStampSmartTag>(), false},
    {CZmStampSmartTag_Stamp::clsid, ClassFactory::CreatorOf<CZmStampSmartTag_Stamp>(), false},
    {CZmStampSmartTag_Zelmarc::clsid, ClassFactory::CreatorOf<CZmStampSmartTag_Zelmarc>(), false},
    {CLSID_CZmStampBook, ClassFactory::CreatorOf<StampBookFace>(), false},
    {CLSID_CZmStampBookUser, ClassFactory::CreatorOf<StampBookUserFace>(), false},
    {CLSID_CZmStampLog, ClassFactory::CreatorOf<StampLogFace>(), false},
    {CLSID_CZm_DocProps, ClassFactory::CreatorOf<CZm_DocPropsFace>(), false},
    {CLSID_CZm_DocProps_Builtin, ClassFactory::CreatorOf<CZm_DocProps_BuiltinFace>(), false},
    {CLSID_CZm_DocProps_Custom, ClassFactory::CreatorOf<CZm_DocProps_CustomFace>(), false},
};

// The stamp model's creatable classes, for programs that draw or list the
// user's stamps, read the user's settings, write the stamp log or reach a
// document's properties.
const ServerRegistration::Class kModelClasses[] = {
    {CLSID_CZmStampBook, u"Zelmarc/Office Perlinde Stamp Book", kZmStampBookProgId, {}},
    {CLSID_CZmStampBookUser, u"Zelmarc/Office Perlinde User Settings", kZmStampBookUserProgId, {}},
    {CLSID_CZmStampLog, u"Zelmarc/Office Perlinde Stamp Log", kZmStampLogProgId, {}},
    {CLSID_CZm_DocProps, u"Zelmarc/Office Perlinde Document Properties", kCZm_DocPropsProgId, {}},
    {CLSID_CZm_DocProps_Builtin, u"Zelmarc/Office Perlinde Built-in Document Properties", kCZm_DocProps_BuiltinProgId,
     {}},
    {CLSID_CZm_DocProps_Custom, u"Zelmarc/Office Perlinde Custom Document Properties", kCZm_DocProps_CustomProgId, {}},
};

// The type library's registration key, and the key its module stands under.
constexpr char16_t kTypeLibVersion[] = u"1.0";
constexpr char16_t kTypeLibLocaleKey[] = u"\\0\\linux64";

std::u16string TypeLibKey()
{
    return u"TypeLib\\" + LIBID_Ardelix.ToU16String();
}

// The interfaces other programs find the library from.
std::vector<std::pair<GUID, std::u16string>> LibraryInterfaces()
{
    std::vector<std::pair<GUID, std::u16string>> interfaces;
    for (const TypeDescription& t : DescribeArdelixTypeLibrary().types)
        if (t.kind == TKIND_DISPATCH)
            interfaces.emplace_back(t.guid, t.name);
    return interfaces;
}

void AddTypeLibrary(ServerRegistration& reg)
{
    RegistryTransaction& tx = reg.Transaction();
    const std::u16string lib = TypeLibKey();
    const std::u16string version = lib + u"\\" + kTypeLibVersion;
    tx.DeleteTree(HKEY_CLASSES_ROOT, lib);
    tx.SetString(HKEY_CLASSES_ROOT, version, u"", kArdelixTypeLibHelp);
    tx.SetString(HKEY_CLASSES_ROOT, version + kTypeLibLocaleKey, u"", reg.ModulePath());
    tx.SetString(HKEY_CLASSES_ROOT, version + u"\\FLAGS", u"", u"0");
    for (const auto& [iid, name] : LibraryInterfaces()) {
        const std::u16string key = u"Interface\\" + iid.ToU16String();
        tx.DeleteTree(HKEY_CLASSES_ROOT, key);
        tx.SetString(HKEY_CLASSES_ROOT, key, u"", name);
        tx.SetString(HKEY_CLASSES_ROOT, key + u"\\TypeLib", u"", LIBID_Ardelix.ToU16String());
        tx.SetString(HKEY_CLASSES_ROOT, key + u"\\TypeLib", u"Version", kTypeLibVersion);
    }
}

void RemoveTypeLibrary(ServerRegistration& reg)
{
    reg.Transaction().DeleteTree(HKEY_CLASSES_ROOT, TypeLibKey());
    for (const auto& [iid, name] : LibraryInterfaces())
        reg.Transaction().DeleteTree(HKEY_CLASSES_ROOT, u"Interface\\" + iid.ToU16String());
}

ServerRegistration::Class ClassOf(const Designer& d)
{
    return ServerRegistration::Class{d.clsid, d.description, d.progId, {}};
}

ServerRegistration::Class ClassOf(const SmartTagClass& c)
{
    return ServerRegistration::Class{c.clsid, c.progId, c.progId, {}};
}

std::u16string AddInKey(const Designer& d)
{
    return std::u16string(d.hostKey) + u"\\Addins\\" + d.progId;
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

// The stand-in for the type library resource: LoadRegTypeLib finds the
// module through the keys AddTypeLibrary writes and takes the library here.
ZM_SERVER_EXPORT HRESULT DllGetTypeLib(ITypeLib** lib)
{
    if (!lib)
        return E_POINTER;
    *lib = ArdelixTypeLib().Detach();
    return S_OK;
}

HRESULT DllRegisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    RegistryTransaction& tx = reg.Transaction();
    for (const Designer& d : kDesigners) {
        reg.AddClass(ClassOf(d));
        const std::u16string key = AddInKey(d);
        tx.DeleteTree(HKEY_CURRENT_USER, key);
        tx.SetString(HKEY_CURRENT_USER, key, u"FriendlyName", kFriendlyName);
        tx.SetString(HKEY_CURRENT_USER, key, u"Description", d.description);
        tx.SetValue(HKEY_CURRENT_USER, key, u"LoadBehavior", RegValue::Dword(kLoadBehavior));
    }
    for (const SmartTagClass& c : kSmartTagClasses)
        reg.AddClass(ClassOf(c));
    for (const ServerRegistration::Class& c : kModelClasses)
        reg.AddClass(c);
    AddTypeLibrary(reg);
    return reg.Commit();
}

HRESULT DllUnregisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    for (const Designer& d : kDesigners) {
        reg.RemoveClass(ClassOf(d));
        reg.Transaction().DeleteTree(HKEY_CURRENT_USER, AddInKey(d));
    }
    for (const SmartTagClass& c : kSmartTagClasses)
        reg.RemoveClass(ClassOf(c));
    // Keys naming classes nobody serves would be reported by every host start.
    reg.Transaction().DeleteTree(HKEY_CURRENT_USER, kSmartTagRecognizerKey);
    reg.Transaction().DeleteTree(HKEY_CURRENT_USER, kSmartTagActionKey);
    for (const ServerRegistration::Class& c : kModelClasses)
        reg.RemoveClass(c);
    RemoveTypeLibrary(reg);
    return reg.Commit();
}
