// " ユーザ プロパティ": the user's own settings (placement, confirmations, the stamp log, the
// additional information of approval stamps, smart-tag options, start-up switches), edited in
// a buffer. Apply writes the buffer through the add-in object and its user settings; the
// settings file itself is written by the add-in object's next save.
//
// Use (the add-in object owns one from connection to disconnection):
//   form.BuildForm(objZmStamp);       // at connection, then Load() (hidden)
//   form.Show(vbModeless);            // ShowUserProp
//   form.SetStampOutOfPos01(value);   // the menu's toggle, while the window is loaded
//   form.Unload(); form.RemoveForm(); // at disconnection
// Only the visible tab is filled from the buffer; the edit flags of the user settings and the
// host's capabilities decide which controls can be used.
#pragma once

#include "stampbook/CZm_Check.h"
#include "stampbook/modZmStamp.h"

#include "platform/com/com_ptr.h"
#include "platform/ui/forms/check_box.h"
#include "platform/ui/forms/combo_box.h"
#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/frame.h"
#include "platform/ui/forms/label.h"
#include "platform/ui/forms/tab_strip.h"
#include "platform/ui/forms/text_box.h"

#include <cstdint>
#include <string>
#include <vector>

class CZmStamp;

class frmPropertyUser : public zm::forms::Form {
public:
    frmPropertyUser();
    ~frmPropertyUser() override;

    zm::forms::TabStrip tabProperty{*this, u"tabProperty"};

    // Tab 0 "ユーザ オプション".
    zm::forms::Frame fraStampLayout{*this, u"fraStampLayout"};
    zm::forms::CheckBox chkStampInline{*this, u"chkStampInline"};
    zm::forms::CheckBox chkStampBehindText{*this, u"chkStampBehindText"};
    zm::forms::Label lblStampHorzPosition{*this, u"lblStampHorzPosition"};
    zm::forms::ComboBox cmboxStampHorzPosition{*this, u"cmboxStampHorzPosition"};
    zm::forms::Label lblStampVertPosition{*this, u"lblStampVertPosition"};
    zm::forms::ComboBox cmboxStampVertPosition{*this, u"cmboxStampVertPosition"};
    zm::forms::Frame fraSecurityConfirm{*this, u"fraSecurityConfirm"};
    zm::forms::CheckBox chkStampProtectConfirm{*this, u"chkStampProtectConfirm"};
    zm::forms::CheckBox chkStampVersionUpConfirm{*this, u"chkStampVersionUpConfirm"};
    zm::forms::CheckBox chkStampVersionUpProtectConfirm{*this, u"chkStampVersionUpProtectConfirm"};
    zm::forms::CheckBox chkStampLog{*this, u"chkStampLog"};
    zm::forms::Frame fraStampLog{*this, u"fraStampLog"};
    zm::forms::Label labelStampLogFolderPath{*this, u"labelStampLogFolderPath"};
    zm::forms::TextBox txtStampLogFolderPath{*this, u"txtStampLogFolderPath"};
    zm::forms::CommandButton cmdStampLogFile{*this, u"cmdStampLogFile"};
    zm::forms::Label labelStampLogFileName{*this, u"labelStampLogFileName"};
    zm::forms::TextBox txtStampLogFilePrefix{*this, u"txtStampLogFilePrefix"};
    zm::forms::ComboBox cmboxStampLogFileDateFormat{*this, u"cmboxStampLogFileDateFormat"};
    zm::forms::ComboBox cmboxStampLogFileExt{*this, u"cmboxStampLogFileExt"};
    // The sample name, or why the log cannot be written under the chosen name.
    zm::forms::TextBox txtStampLogFileName{*this, u"txtStampLogFileName"};
    zm::forms::Frame fraDocPropAddInfo{*this, u"fraDocPropAddInfo"};
    zm::forms::CheckBox chkDocPropMacAddress{*this, u"chkDocPropMacAddress"};
    zm::forms::Label lblDocPropNetworkAdapter{*this, u"lblDocPropNetworkAdapter"};
    zm::forms::ComboBox cmbDocPropNetworkAdapter{*this, u"cmbDocPropNetworkAdapter"};

    // Tab 1 "スマートタグ".
    zm::forms::Frame fraStampAction{*this, u"fraStampAction"};
    zm::forms::CheckBox chkStampActionPropertyConfirm{*this, u"chkStampActionPropertyConfirm"};
    zm::forms::CheckBox chkStampActionTargetClear{*this, u"chkStampActionTargetClear"};

    // Tab 2 "その他".
    zm::forms::CheckBox chkStampOutOfPos01{*this, u"chkStampOutOfPos01"};
    zm::forms::Label lblStampOutOfPos01{*this, u"lblStampOutOfPos01"};
    zm::forms::CheckBox chkSkipBuildToolbar{*this, u"chkSkipBuildToolbar"};
    zm::forms::CheckBox chkReadOnlyCheck{*this, u"chkReadOnlyCheck"};
    zm::forms::Label lblReadOnlyCheck{*this, u"lblReadOnlyCheck"};
    zm::forms::CheckBox chkIgnoreErrorBuildToolbar{*this, u"chkIgnoreErrorBuildToolbar"};
    zm::forms::CommandButton cmdReBuildToolbar{*this, u"cmdReBuildToolbar"};
    zm::forms::CommandButton cmdRemoveMenuAndToolbar{*this, u"cmdRemoveMenuAndToolbar"};

    zm::forms::CommandButton cmdOK{*this, u"cmdOK"};
    zm::forms::CommandButton cmdCancel{*this, u"cmdCancel"};
    zm::forms::CommandButton cmdApply{*this, u"cmdApply"};
    zm::forms::CommandButton cmdUndo{*this, u"cmdUndo"};

    // Keeps the add-in object.
    void BuildForm(CZmStamp* objZmStamp);
    // Lets it go again; never fails.
    void RemoveForm();
    // The buffer from the user settings; afterwards nothing is modified.
    void FetchUserProperty();
    // Writes the buffer when it was modified; a failure leaves it modified.
    void ApllyUserProperty();
    // Fills the visible tab from the buffer.
    void RefreshPage();
    void RefreshForm();
    // The stamp-offset workaround changed elsewhere (the menu): the buffer and its box follow.
    void SetStampOutOfPos01(bool value);

    // The buffer differs from the user settings; Apply and Undo are usable while it does.
    bool UserPropertyModify() const { return m_bUserPropertyModify; }
    void UserPropertyModify(bool value);

    // The buffer, one item per user setting the window edits.
    struct Buffer {
        CZm_Check StampProtectConfirm;
        CZm_Check StampVersionUpConfirm;
        CZm_Check StampVersionUpProtectConfirm;
        CZm_Check StampInline;
        CZm_Check StampBehindText;
        std::int16_t StampHorzPosition = 0;
        std::int16_t StampVertPosition = 0;
        CZm_Check StampLog;
        std::u16string StampLogFolderPath;
        std::u16string StampLogFilePrefix;
        std::u16string StampLogFileDateFormat;
        std::u16string StampLogFileExt;
        std::u16string DocPropAddInfoTypes;
        std::u16string NetworkAdapterName;
        std::u16string NetworkAdapterMAC;
        CZm_Check StampActionTargetClear;
        CZm_Check StampActionPropertyConfirm;
        CZm_Check IgnoreErrorBuildToolbar;
        CZm_Check SkipBuildToolbar;
        CZm_Check ReadOnlyCheck;
        CZm_Check StampOutOfPos01;
    };
    const Buffer& UserProperty() const { return m_buffer; }

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void DesignUserOptionPage();
    void DesignSmartTagPage();
    void DesignOtherPage();
    void RefreshUserOptionPage(bool bUserOption, bool bAddInfo);
    void RefreshSmartTagPage(bool bSmartTag);
    void RefreshOtherPage();
    void RefreshStampLogFileName();
    void RefreshStampLogControls(bool bFlag);
    void RefreshNetworkAdapters();
    void ShowNetworkAdapter();
    void TakeDocPropAddInfoTypes();

    // The edit handlers: a box, text or position that differs from its buffer item is stored
    // and marks the buffer modified.
    void TakeCheck(const zm::forms::CheckBox& box, CZm_Check& item);
    void TakeText(std::u16string text, std::u16string& item);
    void TakePosition(const zm::forms::ComboBox& list, std::int16_t& item);
    void cmbDocPropNetworkAdapter_Click();
    void cmdStampLogFile_Click();
    void cmdOK_Click();
    // The two toolbar commands report their own failures here, so the window stays usable.
    void RunBarCommand(void (CZmStamp::*command)(), const char16_t* location);

    ComPtr<CZmStamp> m_objZmStamp;
    Buffer m_buffer;
    bool m_bUserPropertyModify = false;
    std::vector<NetworkAdapterInfo> m_adapters;
    bool m_bAdaptersListed = false;   // this load asked for the adapters already
    bool m_bShowingAdapter = false;   // the list follows the buffer: its click takes nothing
};
