// The add-in module's exports: the object map of its creatable classes (the
// three add-in designers, the stamp book and the smart-tag classes) with their class factories, the unload answer from
// the module's lock count, and registration: the classes and the designers'
// COM add-in entries for the current user's Word, Excel and PowerPoint,
// written and removed as one transaction.
#include "addin/dsrExcel.h"
#include "addin/dsrPowerPoint.h"
#include "addin/dsrWord.h"
#include "addin/smarttags/CZmStampSmartTag.h"
#include "addin/smarttags/CZmStampSmartTag_Stamp.h"
#include "addin/smarttags/CZmStampSmartTag_Zelmarc.h"
#include "addin/smarttags/SmartTagAction.h"
#include "addin/smarttags/SmartTagRecognizer.h"
#include "addin/stamp_book_face.h"

#include "platform/com/class_factory.h"
#include "platform/com/module_file.h"
#include "platform/com/server_exports.h"
#include "platform/activation/server_registration.h"

#include <cstdint>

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
};

// The stamp book, for programs that draw or list the user's stamps.
const ServerRegistration::Class kStampBookClass{CLSID_CZmStampBook, u"Zelmarc/Office Perlinde Stamp Book",
                                                kZmStampBookProgId, {}};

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
    reg.AddClass(kStampBookClass);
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
    reg.RemoveClass(kStampBookClass);
    return reg.Commit();
}
