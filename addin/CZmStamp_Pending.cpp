// The members that call the host operation object, until its interface is
// part of the add-in: without it there is no connected host to ask.
#include "addin/CZmStamp.h"

#include "platform/com/com_error.h"

namespace {

// It never returns, so the bool and string members below can consist of this one call with no
// return value. The member name goes into the error's source, for example CZmStamp.Protect.
[[noreturn]] void NoHost(const char16_t* member)
{
    throw ComError(AddinError(0x97), u"m_objOpe is Nothing", std::u16string(u"CZmStamp.") + member);
}

} // namespace

// No application answers false. PowerPoint counts as visible without its Visible() being asked.
bool PendingHostVisible(const ComPtr<zm::host::IHostApplication>& app)
{
    return app && (app->Kind() == zm::host::HostKind::PowerPoint || app->Visible());
}

bool CZmStamp::StampProtectOpe() { NoHost(u"StampProtectOpe"); }
bool CZmStamp::StampVersionUpOpe() { NoHost(u"StampVersionUpOpe"); }
bool CZmStamp::StampVersionUpProtectOpe() { NoHost(u"StampVersionUpProtectOpe"); }
std::u16string CZmStamp::ActiveContentsName() { NoHost(u"ActiveContentsName"); }
bool CZmStamp::IsDocumentNotExists() { NoHost(u"IsDocumentNotExists"); }
std::vector<std::int32_t> CZmStamp::GetShapeIDs() { NoHost(u"GetShapeIDs"); }
bool CZmStamp::EraseStampShape(const std::u16string&) { return false; }
void CZmStamp::ShowStampInfo() {}
void CZmStamp::Protect() { NoHost(u"Protect"); }
void CZmStamp::Unprotect() { NoHost(u"Unprotect"); }
// Selecting the current stamp again does nothing. Otherwise the property step runs while the old
// stamp is still selected, and emptying the image path makes GetStampImageFilePath choose a new
// file.
void CZmStamp::SelectStamp(const std::u16string& strSelectStamp)
{
    if (strSelectStamp == StampBook().SelectStamp())
        return;
    PropertyStamp_ApllyStampProperty();
    StampBook().SelectStamp(strSelectStamp);
    m_strStampImageFilePath.clear();
    ToolBar_RefreshToolBar();
    PropertyStamp_RefreshForm();
}
// The same value that Stamp starts nShapeID with when there is no shape.
std::int32_t CZmStamp::GetStampShapeID(const ComPtr<zm::host::IHostObject>&) { return -1; }
IZmStampOpe& CZmStamp::ConnectedOpe(const char16_t* member) { NoHost(member); }
