// The add-in's toolbar "Perlinde" in the host: a stamp button whose face shows the
// selected stamp's settings, a combo box that lists and selects the stamps, and the
// buttons of the property dialogs, the stamp information, unprotect, protect and
// help. The toolbar stays in the host between runs and is found again by name and
// tags; every click goes to a command of the add-in object.
#pragma once

#include "addin/commandbars/CZmStampCommandBarRef.h"
#include "addin/commandbars/control_event_ref.h"
#include "host/commandbars/command_bars.h"

#include <memory>
#include <string>

class CZmStamp;

class CZmStampToolBar {
public:
    // The owner is the add-in object this toolbar belongs to: through it the toolbar
    // reaches the host's bars and the stamp button's face even before a build.
    explicit CZmStampToolBar(CZmStamp& owner);
    ~CZmStampToolBar();
    CZmStampToolBar(const CZmStampToolBar&) = delete;
    CZmStampToolBar& operator=(const CZmStampToolBar&) = delete;

    // Keeps the add-in object; finds, repairs or creates the toolbar and its controls
    // and attaches their events. Failures are shown in the error box (unless the user
    // settings say to skip them).
    void BuildToolBar(CZmStamp& objZmStamp);
    // Deletes the toolbar found by name; failures are ignored.
    void RemoveToolBar();
    // Refills the combo box; every failing step is skipped.
    void RefreshStamps();
    // Sets the stamp button's face and applies the enabling rules; failures are skipped.
    void RefreshStampIcon();
    void RefreshToolBar();

    static constexpr const char16_t* kToolBarName = u"Perlinde";

private:
    // The host's bars; raises when the add-in is not connected.
    ComPtr<zm::host::ICommandBars> HostCommandBars() const;
    ComPtr<zm::host::ICommandBar> FindCommandBar(const std::u16string& strName);
    void SetEnableButtons();
    CZmStamp& ZmStamp() const;   // the add-in object kept by the build

    void m_cmdStamp_Click();
    void m_cmboxStamps_Change(zm::host::ICommandBarComboBox& ctrl);

    CZmStamp& m_owner;
    CZmStamp* m_objZmStamp = nullptr;
    std::unique_ptr<CZmStampCommandBarRef> m_objCommandBarRef;   // created on first use

    ButtonEventRef m_cmdStamp;
    ComboBoxEventRef m_cmboxStamps;
    ButtonEventRef m_cmdStampProp;
    ButtonEventRef m_cmdUserProp;
    ButtonEventRef m_cmdDocumentProp;
    ButtonEventRef m_cmdStampInfo;
    ButtonEventRef m_cmdUnprotect;
    ButtonEventRef m_cmdProtect;
    ButtonEventRef m_cmdHelp;
};
