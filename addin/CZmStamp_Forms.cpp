// The add-in object's dialogs: every step of connection, disconnection and
// the commands that reaches the stamp property dialog, the user settings
// dialog, the document's approval-stamp list, the stamp information view,
// the about box and the confirmation dialog. The dialogs are not part of the
// add-in yet, so these steps have nothing to act on; the stamp dialog's date
// list is read from the user's date-format file meanwhile.
#include "addin/CZmStamp.h"

void CZmStamp::Forms_Build() {}

void CZmStamp::Forms_LoadPropertyForms() {}

void CZmStamp::Forms_Remove()
{
    ConfirmSecurity_Remove();
}

void CZmStamp::PropertyStamp_ApllyStampProperty() {}

void CZmStamp::PropertyStamp_RefreshForm() {}

void CZmStamp::PropertyStamp_RefreshStamps() {}

void CZmStamp::PropertyStamp_RefreshStampIcon() {}

bool CZmStamp::PropertyStamp_IsStampDateItem(const std::u16string& testStr)
{
    if (!m_objDateList) {
        m_objDateList = std::make_unique<CZmStampDateList>();
        m_objDateList->LoadDateFormatFile(UserBook().DateFormatFilePath());
    }
    return m_objDateList->IsItem(testStr);
}

void CZmStamp::PropertyStamp_Show() {}

void CZmStamp::PropertyUser_Show() {}

void CZmStamp::PropertyUser_SetStampOutOfPos01(bool) {}

void CZmStamp::PropertyDocument_Unload() {}

void CZmStamp::PropertyDocument_Show() {}

void CZmStamp::StampInfo_Unload() {}

void CZmStamp::StampInfo_Show(std::int16_t) {}

void CZmStamp::About_Show() {}

bool CZmStamp::IsFormLoaded(const std::u16string&)
{
    return false;
}
