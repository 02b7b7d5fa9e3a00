#include "addin/hosts/CZmStampOpeExcel.h"

#include "addin/hosts/IZmStampOpeSite.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "platform/com/com_error.h"

namespace {
constexpr char16_t kSource[] = u"CZmStampOpeExcel";

[[noreturn]] void NotYet(const char16_t* member)
{
    throw ComError(E_NOTIMPL, u"not implemented yet", std::u16string(kSource) + u"." + member);
}
} // namespace

zm::host::excel::IApplication& CZmStampOpeExcel::App()
{
    if (!m_objExcelApp)
        throw ComError(zm::host::kErrObjectDefined, u"Setup has not been called", kSource);
    return *m_objExcelApp;
}

void CZmStampOpeExcel::Setup(const ComPtr<zm::host::IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp)
{
    m_objExcelApp = zm::host::QueryAs<zm::host::excel::IApplication>(objHostApp);
    m_objZmStamp = objZmStamp;
}

ComPtr<zm::host::IHostDocument> CZmStampOpeExcel::DocumentObject()
{
    NotYet(u"DocumentObject");
}

std::u16string CZmStampOpeExcel::DocumentPath()
{
    NotYet(u"DocumentPath");
}

std::u16string CZmStampOpeExcel::DocumentName()
{
    NotYet(u"DocumentName");
}

ComPtr<zm::host::IDocumentProperties> CZmStampOpeExcel::BuiltinDocumentProperties()
{
    NotYet(u"BuiltinDocumentProperties");
}

ComPtr<zm::host::IDocumentProperties> CZmStampOpeExcel::CustomDocumentProperties()
{
    NotYet(u"CustomDocumentProperties");
}

std::u16string CZmStampOpeExcel::ActiveContentsName()
{
    NotYet(u"ActiveContentsName");
}

std::u16string CZmStampOpeExcel::ActiveSheetName()
{
    NotYet(u"ActiveSheetName");
}

std::u16string CZmStampOpeExcel::ActiveDocumentName()
{
    NotYet(u"ActiveDocumentName");
}

std::u16string CZmStampOpeExcel::ActiveLocation()
{
    NotYet(u"ActiveLocation");
}

std::int16_t CZmStampOpeExcel::ActiveRow()
{
    NotYet(u"ActiveRow");
}

void CZmStampOpeExcel::Wrapup()
{
    NotYet(u"Wrapup");
}

void CZmStampOpeExcel::StampSelected(const std::u16string&)
{
    NotYet(u"StampSelected");
}

void CZmStampOpeExcel::Stamped()
{
    NotYet(u"Stamped");
}

void CZmStampOpeExcel::SaveFile()
{
    NotYet(u"SaveFile");
}

bool CZmStampOpeExcel::IsProtected()
{
    NotYet(u"IsProtected");
}

bool CZmStampOpeExcel::Unprotect(const std::u16string&)
{
    NotYet(u"Unprotect");
}

void CZmStampOpeExcel::Protect(const std::u16string&)
{
    NotYet(u"Protect");
}

bool CZmStampOpeExcel::UnlockRow(std::int16_t)
{
    NotYet(u"UnlockRow");
}

std::int16_t CZmStampOpeExcel::LockRow()
{
    NotYet(u"LockRow");
}

void CZmStampOpeExcel::VersionUpProtect(const std::u16string&)
{
    NotYet(u"VersionUpProtect");
}

bool CZmStampOpeExcel::VersionUpUnprotect(const std::u16string&)
{
    NotYet(u"VersionUpUnprotect");
}

void CZmStampOpeExcel::VersionUpSave(const std::u16string&)
{
    NotYet(u"VersionUpSave");
}

ComPtr<zm::host::IShape> CZmStampOpeExcel::DoStamp(const std::u16string&, const std::u16string&)
{
    NotYet(u"DoStamp");
}

ComPtr<zm::host::IShape> CZmStampOpeExcel::DoStampNew(const std::u16string&, const std::u16string&)
{
    NotYet(u"DoStampNew");
}

ComPtr<zm::host::IShape> CZmStampOpeExcel::DoStampOld(const std::u16string&, const std::u16string&)
{
    NotYet(u"DoStampOld");
}

bool CZmStampOpeExcel::DoEraseStampShape(const std::u16string&)
{
    NotYet(u"DoEraseStampShape");
}

bool CZmStampOpeExcel::DoEraseStampImage(const std::u16string&)
{
    NotYet(u"DoEraseStampImage");
}

bool CZmStampOpeExcel::IsEnabledStampProtect()
{
    return true;
}

bool CZmStampOpeExcel::IsEnabledStampProtectRowLock()
{
    return true;
}

bool CZmStampOpeExcel::IsEnabledStampVersionUp()
{
    return false;
}

bool CZmStampOpeExcel::IsEnabledStampVersionUpProtect()
{
    return false;
}

bool CZmStampOpeExcel::IsEnabledStampInline()
{
    return false;
}

bool CZmStampOpeExcel::IsEnabledStampBehindText()
{
    return false;
}

bool CZmStampOpeExcel::IsEnabledStampPosition()
{
    return true;
}

bool CZmStampOpeExcel::IsEnabledbSmartTagStampAction()
{
    return true;
}

void CZmStampOpeExcel::SmartTagActionTargetSelect(const ComPtr<zm::host::IHostObject>&, bool)
{
    NotYet(u"SmartTagActionTargetSelect");
}

void CZmStampOpeExcel::StampActionTargetAfterClear(const ComPtr<zm::host::IHostObject>&)
{
    NotYet(u"StampActionTargetAfterClear");
}

std::vector<std::int32_t> CZmStampOpeExcel::GetShapeIDs()
{
    NotYet(u"GetShapeIDs");
}

ComPtr<zm::host::IShapeRange> CZmStampOpeExcel::GetSelectOneObject()
{
    NotYet(u"GetSelectOneObject");
}

std::int32_t CZmStampOpeExcel::GetShapeID(const ComPtr<zm::host::IShape>&)
{
    NotYet(u"GetShapeID");
}

bool CZmStampOpeExcel::IsReady()
{
    NotYet(u"IsReady");
}

bool CZmStampOpeExcel::ReadOnly()
{
    NotYet(u"ReadOnly");
}

std::u16string CZmStampOpeExcel::HostApplicationName()
{
    return u"Excel";
}

bool CZmStampOpeExcel::Visible()
{
    NotYet(u"Visible");
}
