#include "addin/hosts/CZmStampOpeWord.h"

#include "addin/hosts/IZmStampOpeSite.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "platform/com/com_error.h"

namespace {
constexpr char16_t kSource[] = u"CZmStampOpeWord";

[[noreturn]] void NotYet(const char16_t* member)
{
    throw ComError(E_NOTIMPL, u"not implemented yet", std::u16string(kSource) + u"." + member);
}
} // namespace

zm::host::word::IApplication& CZmStampOpeWord::App()
{
    if (!m_objWordApp)
        throw ComError(zm::host::kErrObjectDefined, u"Setup has not been called", kSource);
    return *m_objWordApp;
}

void CZmStampOpeWord::Setup(const ComPtr<zm::host::IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp)
{
    m_objWordApp = zm::host::QueryAs<zm::host::word::IApplication>(objHostApp);
    m_objZmStamp = objZmStamp;
}

ComPtr<zm::host::IHostDocument> CZmStampOpeWord::DocumentObject()
{
    NotYet(u"DocumentObject");
}

std::u16string CZmStampOpeWord::DocumentPath()
{
    NotYet(u"DocumentPath");
}

std::u16string CZmStampOpeWord::DocumentName()
{
    NotYet(u"DocumentName");
}

ComPtr<zm::host::IDocumentProperties> CZmStampOpeWord::BuiltinDocumentProperties()
{
    NotYet(u"BuiltinDocumentProperties");
}

ComPtr<zm::host::IDocumentProperties> CZmStampOpeWord::CustomDocumentProperties()
{
    NotYet(u"CustomDocumentProperties");
}

std::u16string CZmStampOpeWord::ActiveContentsName()
{
    NotYet(u"ActiveContentsName");
}

std::u16string CZmStampOpeWord::ActiveSheetName()
{
    NotYet(u"ActiveSheetName");
}

std::u16string CZmStampOpeWord::ActiveDocumentName()
{
    NotYet(u"ActiveDocumentName");
}

std::u16string CZmStampOpeWord::ActiveLocation()
{
    NotYet(u"ActiveLocation");
}

std::int16_t CZmStampOpeWord::ActiveRow()
{
    NotYet(u"ActiveRow");
}

void CZmStampOpeWord::Wrapup()
{
    NotYet(u"Wrapup");
}

void CZmStampOpeWord::StampSelected(const std::u16string&)
{
    NotYet(u"StampSelected");
}

void CZmStampOpeWord::Stamped()
{
    NotYet(u"Stamped");
}

void CZmStampOpeWord::SaveFile()
{
    NotYet(u"SaveFile");
}

bool CZmStampOpeWord::IsProtected()
{
    NotYet(u"IsProtected");
}

bool CZmStampOpeWord::Unprotect(const std::u16string&)
{
    NotYet(u"Unprotect");
}

void CZmStampOpeWord::Protect(const std::u16string&)
{
    NotYet(u"Protect");
}

bool CZmStampOpeWord::UnlockRow(std::int16_t)
{
    NotYet(u"UnlockRow");
}

std::int16_t CZmStampOpeWord::LockRow()
{
    NotYet(u"LockRow");
}

void CZmStampOpeWord::VersionUpProtect(const std::u16string&)
{
    NotYet(u"VersionUpProtect");
}

bool CZmStampOpeWord::VersionUpUnprotect(const std::u16string&)
{
    NotYet(u"VersionUpUnprotect");
}

void CZmStampOpeWord::VersionUpSave(const std::u16string&)
{
    NotYet(u"VersionUpSave");
}

ComPtr<zm::host::IShape> CZmStampOpeWord::DoStamp(const std::u16string&, const std::u16string&)
{
    NotYet(u"DoStamp");
}

ComPtr<zm::host::IShape> CZmStampOpeWord::DoStampNew(const std::u16string&, const std::u16string&)
{
    NotYet(u"DoStampNew");
}

ComPtr<zm::host::IShape> CZmStampOpeWord::DoStampOld(const std::u16string&, const std::u16string&)
{
    NotYet(u"DoStampOld");
}

bool CZmStampOpeWord::DoEraseStampShape(const std::u16string&)
{
    NotYet(u"DoEraseStampShape");
}

bool CZmStampOpeWord::DoEraseStampImage(const std::u16string&)
{
    NotYet(u"DoEraseStampImage");
}

bool CZmStampOpeWord::IsEnabledStampProtect()
{
    return true;
}

bool CZmStampOpeWord::IsEnabledStampProtectRowLock()
{
    return false;
}

bool CZmStampOpeWord::IsEnabledStampVersionUp()
{
    return true;
}

bool CZmStampOpeWord::IsEnabledStampVersionUpProtect()
{
    return true;
}

bool CZmStampOpeWord::IsEnabledStampInline()
{
    return true;
}

bool CZmStampOpeWord::IsEnabledStampBehindText()
{
    return true;
}

bool CZmStampOpeWord::IsEnabledStampPosition()
{
    return false;
}

bool CZmStampOpeWord::IsEnabledbSmartTagStampAction()
{
    return true;
}

void CZmStampOpeWord::SmartTagActionTargetSelect(const ComPtr<zm::host::IHostObject>&, bool)
{
    NotYet(u"SmartTagActionTargetSelect");
}

void CZmStampOpeWord::StampActionTargetAfterClear(const ComPtr<zm::host::IHostObject>&)
{
    NotYet(u"StampActionTargetAfterClear");
}

std::vector<std::int32_t> CZmStampOpeWord::GetShapeIDs()
{
    NotYet(u"GetShapeIDs");
}

ComPtr<zm::host::IShapeRange> CZmStampOpeWord::GetSelectOneObject()
{
    NotYet(u"GetSelectOneObject");
}

std::int32_t CZmStampOpeWord::GetShapeID(const ComPtr<zm::host::IShape>&)
{
    NotYet(u"GetShapeID");
}

bool CZmStampOpeWord::IsReady()
{
    NotYet(u"IsReady");
}

bool CZmStampOpeWord::ReadOnly()
{
    NotYet(u"ReadOnly");
}

std::u16string CZmStampOpeWord::HostApplicationName()
{
    return u"Word";
}

bool CZmStampOpeWord::Visible()
{
    NotYet(u"Visible");
}
