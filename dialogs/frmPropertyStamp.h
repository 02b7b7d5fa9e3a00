// "スタンプ プロパティ": the modeless window in which the user edits the selected stamp's
// settings, switches, creates, copies, renames and deletes stamps, and stamps the document.
// The controls edit a working copy of the stamp's settings; ApllyStampProperty writes it
// through the add-in object and saves.
//
// Use (the add-in object keeps one for the whole connection):
//   form.BuildForm(objZmStamp);        // at connection, then RefreshStampIcon (loads it hidden)
//   form.Show();                       // ShowStampProp
//   form.Unload(); form.RemoveForm();  // at disconnection
// Split by tab: frmPropertyStamp.cpp (frame, working copy, stamp list and commands, buttons,
// rotation, date-format hot key), frmPropertyStamp_Design.cpp (tab 0 and the preview),
// frmPropertyStamp_Options.cpp (tabs 1 and 2, the date lists and the date-format file).
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/ui/forms/check_box.h"
#include "platform/ui/forms/combo_box.h"
#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/frame.h"
#include "platform/ui/forms/label.h"
#include "platform/ui/forms/picture_box.h"
#include "platform/ui/forms/slider.h"
#include "platform/ui/forms/tab_strip.h"
#include "platform/ui/forms/text_box.h"
#include "stampbook/CZmStampText.h"
#include "stampbook/CZm_Check.h"
#include "stampbook/CZm_Color.h"
#include "stampbook/CZm_Font.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CZmStamp;
class dlgNewStamp;
class dlgNewPassword;

class frmPropertyStamp : public zm::forms::Form {
public:
    frmPropertyStamp();
    ~frmPropertyStamp() override;

    // ---- The frame.
    zm::forms::Frame fraStampSelector{*this, u"fraStampSelector"};
    zm::forms::Label Label4{*this, u"Label4"};
    zm::forms::ComboBox cmboxStamps{*this, u"cmboxStamps"};
    zm::forms::CommandButton cmdNewStamp{*this, u"cmdNewStamp"};
    zm::forms::CommandButton cmdCopyStamp{*this, u"cmdCopyStamp"};
    zm::forms::CommandButton cmdRenameStamp{*this, u"cmdRenameStamp"};
    zm::forms::CommandButton cmdDelStamp{*this, u"cmdDelStamp"};
    zm::forms::CommandButton cmdDoStamp{*this, u"cmdDoStamp"};
    zm::forms::TabStrip tabProperty{*this, u"tabProperty"};
    zm::forms::CommandButton cmdOK{*this, u"cmdOK"};
    zm::forms::CommandButton cmdCancel{*this, u"cmdCancel"};
    zm::forms::CommandButton cmdApply{*this, u"cmdApply"};
    zm::forms::CommandButton cmdUndo{*this, u"cmdUndo"};
    zm::forms::Label labelStampTrustID{*this, u"labelStampTrustID"};

    // ---- Tab 0 "デザイン": the text and font group.
    zm::forms::Frame fraStampText{*this, u"fraStampText"};
    zm::forms::CheckBox chkStampCaption{*this, u"chkStampCaption"};
    zm::forms::TextBox txtStampCaption{*this, u"txtStampCaption"};
    zm::forms::CheckBox chkStampCaptionFontAutoSize{*this, u"chkStampCaptionFontAutoSize"};
    zm::forms::CheckBox chkStampDate{*this, u"chkStampDate"};
    zm::forms::ComboBox cmboxStampDate{*this, u"cmboxStampDate"};
    zm::forms::CheckBox chkStampDateFontAutoSize{*this, u"chkStampDateFontAutoSize"};
    zm::forms::CheckBox chkStampName{*this, u"chkStampName"};
    zm::forms::TextBox txtStampName{*this, u"txtStampName"};
    zm::forms::CheckBox chkStampNameFontAutoSize{*this, u"chkStampNameFontAutoSize"};
    // The font controls by font control index: 100 to 102 caption, 200 date, 300 to 302 name.
    zm::forms::ComboBox cmboxFontNames100{*this, u"cmboxFontNames(100)"};
    zm::forms::ComboBox cmboxFontNames101{*this, u"cmboxFontNames(101)"};
    zm::forms::ComboBox cmboxFontNames102{*this, u"cmboxFontNames(102)"};
    zm::forms::ComboBox cmboxFontNames200{*this, u"cmboxFontNames(200)"};
    zm::forms::ComboBox cmboxFontNames300{*this, u"cmboxFontNames(300)"};
    zm::forms::ComboBox cmboxFontNames301{*this, u"cmboxFontNames(301)"};
    zm::forms::ComboBox cmboxFontNames302{*this, u"cmboxFontNames(302)"};
    zm::forms::ComboBox cmboxFontSizes100{*this, u"cmboxFontSizes(100)"};
    zm::forms::ComboBox cmboxFontSizes101{*this, u"cmboxFontSizes(101)"};
    zm::forms::ComboBox cmboxFontSizes102{*this, u"cmboxFontSizes(102)"};
    zm::forms::ComboBox cmboxFontSizes200{*this, u"cmboxFontSizes(200)"};
    zm::forms::ComboBox cmboxFontSizes300{*this, u"cmboxFontSizes(300)"};
    zm::forms::ComboBox cmboxFontSizes301{*this, u"cmboxFontSizes(301)"};
    zm::forms::ComboBox cmboxFontSizes302{*this, u"cmboxFontSizes(302)"};
    zm::forms::CommandButton cmdFont100{*this, u"cmdFont(100)"};
    zm::forms::CommandButton cmdFont101{*this, u"cmdFont(101)"};
    zm::forms::CommandButton cmdFont102{*this, u"cmdFont(102)"};
    zm::forms::CommandButton cmdFont200{*this, u"cmdFont(200)"};
    zm::forms::CommandButton cmdFont300{*this, u"cmdFont(300)"};
    zm::forms::CommandButton cmdFont301{*this, u"cmdFont(301)"};
    zm::forms::CommandButton cmdFont302{*this, u"cmdFont(302)"};
    // The seven font control indexes, in their order.
    static constexpr std::array<int, 7> kFontIndexes = {100, 101, 102, 200, 300, 301, 302};
    // The controls of an index; nullptr for an index that has none.
    zm::forms::ComboBox* cmboxFontNames(int index);
    zm::forms::ComboBox* cmboxFontSizes(int index);
    zm::forms::CommandButton* cmdFont(int index);

    // ---- Tab 0: the system-data group "システムデータの引用".
    zm::forms::Frame fraQuoteItem{*this, u"fraQuoteItem"};
    zm::forms::ComboBox cmboxQuoteItem{*this, u"cmboxQuoteItem"};
    zm::forms::ComboBox cmboxNowParamFormat{*this, u"cmboxNowParamFormat"};
    zm::forms::TextBox txtQuoteView{*this, u"txtQuoteView"};
    zm::forms::CommandButton cmdAddQuoteItemCaption{*this, u"cmdAddQuoteItemCaption"};
    zm::forms::CommandButton cmdAddQuoteItemName{*this, u"cmdAddQuoteItemName"};
    zm::forms::CheckBox chkUserCertifyIcon{*this, u"chkUserCertifyIcon"};
    zm::forms::PictureBox imgLocalUser{*this, u"imgLocalUser", zm::forms::ControlKind::Image};
    zm::forms::PictureBox imgGlobalUser{*this, u"imgGlobalUser", zm::forms::ControlKind::Image};

    // ---- Tab 0: size, frame, colour, picture.
    zm::forms::PictureBox imgStamp{*this, u"imgStamp", zm::forms::ControlKind::Image};
    zm::forms::Slider sldWidth{*this, u"sldWidth"};
    zm::forms::Slider sldHeight{*this, u"sldHeight"};
    zm::forms::Label lblStampUnit{*this, u"lblStampUnit"};
    zm::forms::Label lblFrameShape{*this, u"lblFrameShape"};
    zm::forms::ComboBox cmboxFrameShape{*this, u"cmboxFrameShape"};
    zm::forms::Label lblFrameWidth{*this, u"lblFrameWidth"};
    zm::forms::Slider sldFrameWidth{*this, u"sldFrameWidth"};
    zm::forms::Label lblFrameWidthUnit{*this, u"lblFrameWidthUnit"};
    zm::forms::Label lblStampColorValue{*this, u"lblStampColorValue"};
    // Red, green and blue parts.
    zm::forms::ComboBox cmboxStampColorValue0{*this, u"cmboxStampColorValue(0)"};
    zm::forms::ComboBox cmboxStampColorValue1{*this, u"cmboxStampColorValue(1)"};
    zm::forms::ComboBox cmboxStampColorValue2{*this, u"cmboxStampColorValue(2)"};
    // Part 0 to 2; nullptr for another.
    zm::forms::ComboBox* cmboxStampColorValue(int index);
    zm::forms::CommandButton cmdStampColor{*this, u"cmdStampColor"};
    zm::forms::CheckBox chkStampPicture{*this, u"chkStampPicture"};
    zm::forms::ComboBox cmboxStampPictureFiles{*this, u"cmboxStampPictureFiles"};
    zm::forms::CommandButton cmdStampPicture{*this, u"cmdStampPicture"};

    // ---- Tab 1 "セキュリティ".
    zm::forms::CheckBox chkStampProtect{*this, u"chkStampProtect"};
    zm::forms::Frame fraStampProtect{*this, u"fraStampProtect"};
    zm::forms::CheckBox chkStampProtectPassword{*this, u"chkStampProtectPassword"};
    zm::forms::CheckBox chkStampProtectRowLock{*this, u"chkStampProtectRowLock"};
    zm::forms::CheckBox chkStampVersionUp{*this, u"chkStampVersionUp"};
    zm::forms::Frame fraStampVersionUp{*this, u"fraStampVersionUp"};
    zm::forms::CheckBox chkStampVersionUpProtect{*this, u"chkStampVersionUpProtect"};
    zm::forms::Frame fraStampVersionUpProtect{*this, u"fraStampVersionUpProtect"};
    zm::forms::CheckBox chkStampVersionUpProtectPassword{*this, u"chkStampVersionUpProtectPassword"};
    zm::forms::Label lblStampVersionUpComment{*this, u"lblStampVersionUpComment"};
    zm::forms::TextBox txtStampVersionUpComment{*this, u"txtStampVersionUpComment"};
    zm::forms::CheckBox chkStampApproval{*this, u"chkStampApproval"};
    zm::forms::Frame fraStampApprovalKey{*this, u"fraStampApprovalKey"};
    zm::forms::Label lblStampApprovalKey{*this, u"lblStampApprovalKey"};
    zm::forms::TextBox txtStampApprovalKey{*this, u"txtStampApprovalKey"};

    // ---- Tab 2 "スタンプ オプション".
    zm::forms::Label lblStampImageFormat{*this, u"lblStampImageFormat"};
    zm::forms::ComboBox cmboxStampImageFormat{*this, u"cmboxStampImageFormat"};
    zm::forms::Label labelStampRotation{*this, u"labelStampRotation"};
    zm::forms::ComboBox cmboxStampRotation{*this, u"cmboxStampRotation"};
    zm::forms::Label labelStampRotationDeg{*this, u"labelStampRotationDeg"};
    zm::forms::CheckBox chkAttachNote{*this, u"chkAttachNote"};
    zm::forms::Frame fraAttachNote{*this, u"fraAttachNote"};
    zm::forms::Label labelAttachNoteGroupName{*this, u"labelAttachNoteGroupName"};
    zm::forms::TextBox txtAttachNoteGroupName{*this, u"txtAttachNoteGroupName"};
    zm::forms::Label labelAttachNotePersonalName{*this, u"labelAttachNotePersonalName"};
    zm::forms::TextBox txtAttachNotePersonalName{*this, u"txtAttachNotePersonalName"};
    zm::forms::Label labelAttachNoteMemo{*this, u"labelAttachNoteMemo"};
    zm::forms::TextBox txtAttachNoteMemo{*this, u"txtAttachNoteMemo"};
    zm::forms::CommandButton cmdAttachNoteFont{*this, u"cmdAttachNoteFont"};
    zm::forms::CommandButton cmdAttachNoteColor{*this, u"cmdAttachNoteColor"};

    // ---- The window's interface, in its order.
    // Keeps the add-in object and caches the user, computer and domain names.
    void BuildForm(CZmStamp* objZmStamp);
    // Lets the add-in object go; never fails.
    void RemoveForm();
    // Fills the working copy from the stamp book and clears StampPropertyModify.
    void FetchStampProperty();
    // When the working copy was edited: writes it through the add-in object and saves.
    void ApllyStampProperty();
    void RefreshStamps();
    // Loads the visible tab from the working copy and enables the stamp selector row.
    void RefreshPage();
    // RefreshStamps, RefreshStampIcon, FetchStampProperty, RefreshPage.
    void RefreshForm();
    // The stamp button's face; never fails.
    void RefreshStampIcon();
    void chkStampProtect_Click();
    void chkStampVersionUp_Click();
    void chkAttachNote_Click();
    // Whether the text is an item of the date list, exactly (letter case counting).
    bool IsStampDateItem(const std::u16string& testStr);

    // The working copy was edited since it was fetched or applied; Apply and Undo follow it.
    bool StampPropertyModify() const { return m_bStampPropertyModify; }
    void StampPropertyModify(bool value);

    // The working copy: one item per stamp setting the window edits, named after it.
    struct WorkingCopy {
        CZm_Check StampCaption;   // caption shown
        CZm_Check StampDate;      // date shown
        CZm_Check StampName;      // name shown
        CZmStampText StampCaptionText;
        std::u16string StampDateText;
        CZmStampText StampNameText;
        CZm_Check StampCaptionFontAutoSize;
        CZm_Check StampDateFontAutoSize;
        CZm_Check StampNameFontAutoSize;
        std::array<CZm_Font, 3> StampCaptionFonts;
        CZm_Font StampDateFont;
        std::array<CZm_Font, 3> StampNameFonts;
        std::int16_t StampWidth = 0;    // 1/100 mm
        std::int16_t StampHeight = 0;   // 1/100 mm
        CZm_Color StampColor;
        CZm_Check UserCertifyIcon;
        std::int16_t FrameShape = 0;    // ImpreskFrame
        std::int16_t FrameWidth = 0;    // 1/100 mm
        CZm_Check StampPicture;
        std::u16string StampPictureFile;
        CZm_Check StampProtect;
        std::u16string StampProtectPassword;
        CZm_Check StampProtectPasswordCheck;   // the state of chkStampProtectPassword
        CZm_Check StampProtectRowLock;
        CZm_Check StampVersionUp;
        std::u16string StampVersionUpComment;
        CZm_Check StampVersionUpProtect;
        std::u16string StampVersionUpProtectPassword;
        CZm_Check StampVersionUpProtectPasswordCheck;   // the state of chkStampVersionUpProtectPassword
        CZm_Check StampApproval;
        std::u16string StampApprovalKey;
        std::int32_t StampImageFormat = 0;   // ImpreskData
        CZm_Check AttachNote;
        std::u16string AttachNoteGroupName;
        std::u16string AttachNotePersonalName;
        CZmStampText AttachNoteMemo;
        CZm_Font AttachNoteFont;
        CZm_Color AttachNoteColor;
        std::int16_t StampRotation = 0;   // degrees
        std::u16string StampTrustID;      // read only: never written back
    };
    // For the pages and for tests that look at what the window holds.
    const WorkingCopy& Working() const { return m_work; }

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

private:
    // ---- Frame (frmPropertyStamp.cpp).
    void RefreshStampNameControls(bool bEditFlagStampName, bool bEditFlagStampNameSelector, bool bEditFlagTBStampButton);
    bool HasTrustID() const { return !m_work.StampTrustID.empty(); }
    bool IsBaseStampSelected() const { return m_strCurrentStampName == m_strBaseStampName; }
    dlgNewStamp& NewStampDialog();
    // Shows the new-stamp dialog with the caption and the prefilled name; true with the
    // accepted name in name.
    bool AskStampName(const std::u16string& caption, std::u16string& name);
    void cmboxStamps_Click();
    void cmboxStamps_LostFocus();
    void cmdNewStamp_Click();
    void cmdCopyStamp_Click();
    void cmdRenameStamp_Click();
    void cmdDelStamp_Click();
    void cmdDoStamp_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdApply_Click();
    void cmdUndo_Click();
    void tabProperty_Click();
    void TakeStampRotation();
    void cmboxStampDate_KeyDown(int& keyCode, int shift);
    // The design of the frame's own controls.
    void DesignFrame();

    // ---- Design tab (frmPropertyStamp_Design.cpp).
    // Lays out tab 0 and fills its design-time lists; called from Design().
    void DesignDesignPage();
    // Sets the handlers of tab 0's controls; called from the constructor.
    void WireDesignPage();
    void RefreshStampDesignPage();
    void PreviewStamp();
    void RefreshStampPictureFiles();
    void RefreshStampColor();
    CZm_Font& StampFontOfIndex(int index);
    bool TakeStampPictureFile();
    bool TakeStampColorValues();
    std::u16string QuoteItemToken();
    void RefreshQuoteView();
    void chkStampCaption_Click();
    void chkStampDate_Click();
    void chkStampName_Click();
    void chkStampCaptionFontAutoSize_Click();
    void chkStampDateFontAutoSize_Click();
    void chkStampNameFontAutoSize_Click();
    void chkStampPicture_Click();
    void chkUserCertifyIcon_Click();
    void txtStampCaption_Change();
    void txtStampName_Change();
    void cmboxStampDate_Change();
    void cmboxFontNames_Click(int index);
    void cmboxFontSizes_Click(int index);
    void cmdFont_Click(int index);
    void sldWidth_Scroll();
    void sldHeight_Scroll();
    void sldFrameWidth_Scroll();
    void cmboxFrameShape_Click();
    void cmboxStampPictureFiles_Change();
    void cmdStampPicture_Click();
    void cmboxStampColorValue_Change(int index);
    void cmdStampColor_Click();
    void cmboxQuoteItem_Click();
    void cmboxNowParamFormat_Change();
    void cmdAddQuoteItemCaption_Click();
    void cmdAddQuoteItemName_Click();
    // ---- Design tab: members added by the design tab's work go here.
    // imgStamp at the stamp's size, kept inside its design size.
    void SizeStampImage();
    // The shared steps of the edit handlers: the control's value into the working copy when
    // it differs; then mark and preview.
    void TakeCheck(const zm::forms::CheckBox& box, CZm_Check& state);
    void TakeStampText(const zm::forms::TextBox& box, CZmStampText& text);
    // True while RefreshStampColor writes the colour lists.
    bool m_bRefreshingColor = false;
    // ---- End of the design tab's block.

    // ---- Security and option tabs (frmPropertyStamp_Options.cpp).
    // Lay out tabs 1 and 2 and fill their design-time lists; called from Design().
    void DesignSecurityPage();
    void DesignOptionPage();
    // Sets the handlers of tabs 1 and 2; called from the constructor.
    void WireOptionPages();
    void RefreshStampSecurityPage(bool bEditFlag);
    void RefreshStampOptionPage(bool bEditFlag);
    void chkStampProtectPassword_Click();
    void chkStampProtectRowLock_Click();
    void chkStampVersionUpProtect_Click();
    void chkStampVersionUpProtectPassword_Click();
    void chkStampApproval_Click();
    void cmboxStampImageFormat_Click();
    void cmdAttachNoteFont_Click();
    void cmdAttachNoteColor_Click();
    void txtStampVersionUpComment_Change();
    void txtStampApprovalKey_Change();
    void txtAttachNoteGroupName_Change();
    void txtAttachNotePersonalName_Change();
    void txtAttachNoteMemo_Change();
    void RefreshAttachNoteCheck();
    void RefreshAttachNoteControls();
    // The password steps shared by the two password boxes.
    void TakeNewPassword(zm::forms::CheckBox& box, CZm_Check& state, std::u16string& password);
    dlgNewPassword& NewPasswordDialog();
    static bool IsComboListItem(const zm::forms::ComboBox& combo, const std::u16string& text);
    static void LoadDateFormatFile(zm::forms::ComboBox& combo, const std::u16string& path);

    // ---- State of the window object (it outlives the controls).
    ComPtr<CZmStamp> m_objZmStamp;
    WorkingCopy m_work;
    bool m_bStampPropertyModify = false;
    bool m_bSelectingStamp = false;
    bool m_bDesignPageLoaded = false;
    // The preview of a hidden window is drawn when it is shown: the add-in loads the
    // window at every connection, and most never show it.
    bool m_bPreviewStale = false;
    // The design size of imgStamp in 1/100 mm: the full scale of the size sliders.
    std::int16_t m_nImageBoxWidth = 0;
    std::int16_t m_nImageBoxHeight = 0;
    std::u16string m_strCurrentStampName;
    std::u16string m_strBaseStampName;
    std::u16string m_strUserName;
    std::u16string m_strComputerName;
    std::u16string m_strDomainName;
    std::unique_ptr<dlgNewStamp> m_dlgNewStamp;
    std::unique_ptr<dlgNewPassword> m_dlgNewPassword;
};
