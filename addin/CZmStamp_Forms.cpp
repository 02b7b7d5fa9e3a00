// The add-in object's dialogs: every step of connection, disconnection and
// the commands that reaches the stamp property dialog, the user settings
// dialog, the document's approval-stamp list, the stamp information view,
// the about box and the confirmation dialog. The stamp property dialog, the
// user settings window, the document's stamp list, the stamp information,
// the about box and the confirmation (CZmStamp_Stamp.cpp) are wired in.
#include "addin/CZmStamp.h"

#include "dialogs/frmAbout.h"
#include "dialogs/frmPropertyDocument.h"
#include "dialogs/frmPropertyStamp.h"
#include "dialogs/frmPropertyUser.h"
#include "dialogs/frmStampInfo.h"

frmPropertyDocument& CZmStamp::PropertyDocument()
{
    if (!m_frmPropertyDocument)
        m_frmPropertyDocument = std::make_shared<frmPropertyDocument>();
    return *m_frmPropertyDocument;
}

frmPropertyStamp& CZmStamp::PropertyStamp()
{
    if (!m_frmPropertyStamp)
        m_frmPropertyStamp = std::make_shared<frmPropertyStamp>();
    return *m_frmPropertyStamp;
}

frmPropertyUser& CZmStamp::PropertyUser()
{
    if (!m_frmPropertyUser)
        m_frmPropertyUser = std::make_shared<frmPropertyUser>();
    return *m_frmPropertyUser;
}

frmStampInfo& CZmStamp::StampInfo()
{
    if (!m_frmStampInfo)
        m_frmStampInfo = std::make_shared<frmStampInfo>();
    return *m_frmStampInfo;
}

void CZmStamp::Forms_Build()
{
    PropertyStamp().BuildForm(this);
    m_bPropertyStampBuilt = true;
    PropertyUser().BuildForm(this);
    PropertyDocument().BuildForm(this);
    StampInfo().BuildForm(this);
}

void CZmStamp::Forms_LoadPropertyForms()
{
    PropertyStamp().Load();
    PropertyUser().Load();
}

namespace {

// Unloads a window and lets it release the add-in object, whatever its unloading says.
template <class Window>
void UnloadAndRemove(Window* window)
{
    if (!window)
        return;
    try {
        window->Unload();
    } catch (...) {
    }
    window->RemoveForm();
}

} // namespace

void CZmStamp::Forms_Remove()
{
    ConfirmSecurity_Remove();
    if (m_frmAbout) {
        // The about box has nothing to release: unloading is all.
        try {
            m_frmAbout->Unload();
        } catch (...) {
        }
        m_frmAbout.reset();
    }
    UnloadAndRemove(m_frmPropertyStamp.get());
    m_bPropertyStampBuilt = false;
    UnloadAndRemove(m_frmPropertyUser.get());
    UnloadAndRemove(m_frmPropertyDocument.get());
    UnloadAndRemove(m_frmStampInfo.get());
}

void CZmStamp::PropertyStamp_ApllyStampProperty()
{
    if (m_bPropertyStampBuilt)
        PropertyStamp().ApllyStampProperty();
}

void CZmStamp::PropertyStamp_RefreshForm()
{
    if (m_bPropertyStampBuilt)
        PropertyStamp().RefreshForm();
}

void CZmStamp::PropertyStamp_RefreshStamps()
{
    if (m_bPropertyStampBuilt)
        PropertyStamp().RefreshStamps();
}

void CZmStamp::PropertyStamp_RefreshStampIcon()
{
    if (m_bPropertyStampBuilt)
        PropertyStamp().RefreshStampIcon();
}

bool CZmStamp::PropertyStamp_IsStampDateItem(const std::u16string& testStr)
{
    if (m_bPropertyStampBuilt)
        return PropertyStamp().IsStampDateItem(testStr);
    // Touching the window's list would load a window that has no add-in object to read from.
    if (!m_objDateList) {
        m_objDateList = std::make_unique<CZmStampDateList>();
        m_objDateList->LoadDateFormatFile(UserBook().DateFormatFilePath());
    }
    return m_objDateList->IsItem(testStr);
}

// Modeless, without an owner window.
void CZmStamp::PropertyStamp_Show() { PropertyStamp().Show(zm::forms::vbModeless); }

void CZmStamp::PropertyUser_Show() { PropertyUser().Show(zm::forms::vbModeless); }

void CZmStamp::PropertyUser_SetStampOutOfPos01(bool value)
{
    // Only this object's window: a loaded window of another add-in object has its own buffer.
    if (m_frmPropertyUser && m_frmPropertyUser->IsLoaded())
        m_frmPropertyUser->SetStampOutOfPos01(value);
}

void CZmStamp::PropertyDocument_Unload() { PropertyDocument().Unload(); }

void CZmStamp::PropertyDocument_Show() { PropertyDocument().Show(zm::forms::vbModeless); }

void CZmStamp::StampInfo_Unload() { StampInfo().Unload(); }

void CZmStamp::StampInfo_Show(std::int16_t nSeq)
{
    StampInfo().nSeq(nSeq);
    StampInfo().Show(zm::forms::vbModeless);
}

void CZmStamp::About_Show()
{
    if (!m_frmAbout)
        m_frmAbout = std::make_shared<frmAbout>();
    m_frmAbout->Show(zm::forms::vbModeless);
}

bool CZmStamp::IsFormLoaded(const std::u16string& strName)
{
    for (const zm::forms::Form* form : zm::forms::Form::LoadedForms())
        if (form->Name() == strName)
            return true;
    return false;
}
