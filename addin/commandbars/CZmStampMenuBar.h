// The add-in's popup menu "Perlinde" at the end of the host's Tools menu, with the
// stamp action, the property dialogs, the stamp information, unprotect, protect,
// rebuilding the toolbar, the stamp-offset check item, help and the about box. The
// popup stays in the host between runs and is found again by its tag; every click
// goes to a command of the add-in object.
#pragma once

#include "addin/commandbars/CZmStampCommandBarRef.h"
#include "addin/commandbars/control_event_ref.h"

#include <memory>

class CZmStamp;

class CZmStampMenuBar {
public:
    // The owner is the add-in object this menu belongs to: through it the menu reaches
    // the host's bars, also to remove a popup it did not build in this run.
    explicit CZmStampMenuBar(CZmStamp& owner);
    ~CZmStampMenuBar();
    CZmStampMenuBar(const CZmStampMenuBar&) = delete;
    CZmStampMenuBar& operator=(const CZmStampMenuBar&) = delete;

    // Keeps the add-in object; finds or creates the popup and its items and attaches
    // their events. Failures are shown in the error box.
    void BuildMenuBar(CZmStamp& objZmStamp);
    // Applies the enabling rules to the menu items; every failure is ignored.
    void SetEnableToolBar();
    // Deletes the popup; every failure is ignored.
    void RemoveMenuBar();
    // Shows the check item down (True) or up (False); raises when no item is held.
    void SetStampOutOfPos01(bool value);

    static constexpr const char16_t* kToolsBarName = u"Tools";
    static constexpr const char16_t* kPopupTag = u"#PERLINDE";

private:
    CZmStamp& ZmStamp() const;   // the add-in object kept by the build
    ComPtr<zm::host::ICommandBar> ToolsBar() const;

    void m_cmdStamp_Click();
    void m_cmdStampOutOfPos01_Click(zm::host::ICommandBarButton& ctrl);

    CZmStamp& m_owner;
    CZmStamp* m_objZmStamp = nullptr;
    std::unique_ptr<CZmStampCommandBarRef> m_objToolsBarRef;   // created on first use
    std::unique_ptr<CZmStampCommandBarRef> m_objPopupBarRef;   // created on first use

    ButtonEventRef m_cmdStamp;
    ButtonEventRef m_cmdStampProp;
    ButtonEventRef m_cmdUserProp;
    ButtonEventRef m_cmdDocumentProp;
    ButtonEventRef m_cmdStampInfo;
    ButtonEventRef m_cmdUnprotect;
    ButtonEventRef m_cmdProtect;
    ButtonEventRef m_cmdRebuildToolBar;
    ButtonEventRef m_cmdStampOutOfPos01;
    ButtonEventRef m_cmdHelp;
    ButtonEventRef m_cmdAbout;
};
