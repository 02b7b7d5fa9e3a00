#include "addin/hosts/CZmStampOpePowerPoint.h"

#include "addin/hosts/IZmStampOpeSite.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "platform/com/com_error.h"

namespace {
constexpr char16_t kSource[] = u"CZmStampOpePowerPoint";

[[noreturn]] void NotYet(const char16_t* member)
{
    throw ComError(E_NOTIMPL, u"not implemented yet", std::u16string(kSource) + u"." + member);
}
} // namespace

zm::host::powerpoint::IApplication& CZmStampOpePowerPoint::App()
{
    if (!m_objPowerPointApp)
        throw ComError(zm::host::kErrObjectDefined, u"Setup has not been called", kSource);
    return *m_objPowerPointApp;
}

void CZmStampOpePowerPoint::Setup(const ComPtr<zm::host::IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp)
{
    m_objPowerPointApp = zm::host::QueryAs<zm::host::powerpoint::IApplication>(objHostApp);
    m_objZmStamp = objZmStamp;
}

ComPtr<zm::host::IHostDocument> CZmStampOpePowerPoint::DocumentObject()
{
    NotYet(u"DocumentObject");
}

std::u16string CZmStampOpePowerPoint::DocumentPath()
{
    NotYet(u"DocumentPath");
}

std::u16string CZmStampOpePowerPoint::DocumentName()
{
    NotYet(u"DocumentName");
}

ComPtr<zm::host::IDocumentProperties> CZmStampOpePowerPoint::BuiltinDocumentProperties()
{
    NotYet(u"BuiltinDocumentProperties");
}

ComPtr<zm::host::IDocumentProperties> CZmStampOpePowerPoint::CustomDocumentProperties()
{
    NotYet(u"CustomDocumentProperties");
}

std::u16string CZmStampOpePowerPoint::ActiveContentsName()
{
    NotYet(u"ActiveContentsName");
}

std::u16string CZmStampOpePowerPoint::ActiveSheetName()
{
    NotYet(u"ActiveSheetName");
}

std::u16string CZmStampOpePowerPoint::ActiveDocumentName()
{
    NotYet(u"ActiveDocumentName");
}

std::u16string CZmStampOpePowerPoint::ActiveLocation()
{
    NotYet(u"ActiveLocation");
}

std::int16_t CZmStampOpePowerPoint::ActiveRow()
{
    NotYet(u"ActiveRow");
}

void CZmStampOpePowerPoint::Wrapup()
{
    NotYet(u"Wrapup");
}

void CZmStampOpePowerPoint::StampSelected(const std::u16string&)
{
    NotYet(u"StampSelected");
}

void CZmStampOpePowerPoint::Stamped()
{
    NotYet(u"Stamped");
}

void CZmStampOpePowerPoint::SaveFile()
{
    NotYet(u"SaveFile");
}

bool CZmStampOpePowerPoint::IsProtected()
{
    NotYet(u"IsProtected");
}

bool CZmStampOpePowerPoint::Unprotect(const std::u16string&)
{
    NotYet(u"Unprotect");
}

void CZmStampOpePowerPoint::Protect(const std::u16string&)
{
    NotYet(u"Protect");
}

bool CZmStampOpePowerPoint::UnlockRow(std::int16_t)
{
    NotYet(u"UnlockRow");
}

std::int16_t CZmStampOpePowerPoint::LockRow()
{
    NotYet(u"LockRow");
}

void CZmStampOpePowerPoint::VersionUpProtect(const std::u16string&)
{
    NotYet(u"VersionUpProtect");
}

bool CZmStampOpePowerPoint::VersionUpUnprotect(const std::u16string&)
{
    NotYet(u"VersionUpUnprotect");
}

void CZmStampOpePowerPoint::VersionUpSave(const std::u16string&)
{
    NotYet(u"VersionUpSave");
}

ComPtr<zm::host::IShape> CZmStampOpePowerPoint::DoStamp(const std::u16string&, const std::u16string&)
{
    NotYet(u"DoStamp");
}

ComPtr<zm::host::IShape> CZmStampOpePowerPoint::DoStampNew(const std::u16string&, const std::u16string&)
{
    NotYet(u"DoStampNew");
}

ComPtr<zm::host::IShape> CZmStampOpePowerPoint::DoStampOld(const std::u16string&, const std::u16string&)
{
    NotYet(u"DoStampOld");
}

bool CZmStampOpePowerPoint::DoEraseStampShape(const std::u16string&)
{
    NotYet(u"DoEraseStampShape");
}

bool CZmStampOpePowerPoint::DoEraseStampImage(const std::u16string&)
{
    NotYet(u"DoEraseStampImage");
}

bool CZmStampOpePowerPoint::IsEnabledStampProtect()
{
    return false;
}

bool CZmStampOpePowerPoint::IsEnabledStampProtectRowLock()
{
    return false;
}

bool CZmStampOpePowerPoint::IsEnabledStampVersionUp()
{
    return false;
}

bool CZmStampOpePowerPoint::IsEnabledStampVersionUpProtect()
{
    return false;
}

bool CZmStampOpePowerPoint::IsEnabledStampInline()
{
    return false;
}

bool CZmStampOpePowerPoint::IsEnabledStampBehindText()
{
    return true;
}

bool CZmStampOpePowerPoint::IsEnabledStampPosition()
{
    return false;
}

bool CZmStampOpePowerPoint::IsEnabledbSmartTagStampAction()
{
    return false;
}

void CZmStampOpePowerPoint::SmartTagActionTargetSelect(const ComPtr<zm::host::IHostObject>&, bool)
{
    NotYet(u"SmartTagActionTargetSelect");
}

void CZmStampOpePowerPoint::StampActionTargetAfterClear(const ComPtr<zm::host::IHostObject>&)
{
    NotYet(u"StampActionTargetAfterClear");
}

std::vector<std::int32_t> CZmStampOpePowerPoint::GetShapeIDs()
{
    NotYet(u"GetShapeIDs");
}

ComPtr<zm::host::IShapeRange> CZmStampOpePowerPoint::GetSelectOneObject()
{
    NotYet(u"GetSelectOneObject");
}

std::int32_t CZmStampOpePowerPoint::GetShapeID(const ComPtr<zm::host::IShape>&)
{
    NotYet(u"GetShapeID");
}

bool CZmStampOpePowerPoint::IsReady()
{
    NotYet(u"IsReady");
}

bool CZmStampOpePowerPoint::ReadOnly()
{
    NotYet(u"ReadOnly");
}

std::u16string CZmStampOpePowerPoint::HostApplicationName()
{
    return u"PowerPoint";
}

bool CZmStampOpePowerPoint::Visible()
{
    NotYet(u"Visible");
}
