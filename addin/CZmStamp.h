// The add-in object: one per host connection. It owns the stamp book, the
// user settings, the stamp log, the shared form, the bars and the dialogs,
// holds the host's application, the COM add-in entry and the host operation
// object, and is the one object through which the toolbar, the menu, the
// smart tags and the dialogs reach the rest of the system. Split by concern:
// CZmStamp.cpp (creation, connection, getters, saves), _Commands (stamp
// book commands, dialogs, help), _Identity, _Facade (settings facade),
// _Protection (protection and row locks), _Records (approval-stamp records),
// _Bars (menu and toolbar), _Forms (the dialogs), _Stamp (the stamp action).
#pragma once

#include "stampbook/CZmStampBook.h"
#include "stampbook/CZmStampBookUser.h"
#include "stampbook/CZmStampDateList.h"
#include "stampbook/CZmStampLog.h"
#include "stampbook/CZm_FileSystem.h"
#include "stampbook/IZmStampContext.h"
#include "stampbook/IZmStampEngineSite.h"
#include "stampbook/frmSharedComponents.h"

#include "addin/dispatched_object.h"
#include "addin/hosts/IZmStampOpeSite.h"

#include "host/object_model/com_add_in.h"
#include "host/object_model/host_application.h"
#include "host/object_model/shape.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/ole/std_font.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IZmStampOpe;
class CZmStampMenuBar;
class CZmStampToolBar;
class CZm_DocProps_Custom;
struct ApprovalStampKind;
class frmPropertyDocument;
class frmPropertyStamp;
class frmPropertyUser;
class frmStampInfo;
class dlgConfirmSecurity;
class frmAbout;

// The dual interface of the add-in object as other programs and the COM
// add-in entry see it: every member by name (CZmStamp_Dispatch.cpp);
// callers inside the add-in use CZmStamp itself.
class _CZmStamp : public IDispatch {
public:
    // {3C8E2F41-9D6A-4B17-8E25-7F0A1C3D5B62}
    static constexpr IID iid = MakeGuid(0x3C8E2F41, 0x9D6A, 0x4B17, {0x8E, 0x25, 0x7F, 0x0A, 0x1C, 0x3D, 0x5B, 0x62});
    using base_type = IDispatch;

protected:
    ~_CZmStamp() = default;
};

class CZmStamp final : public DispatchedObject<CZmStamp, _CZmStamp>,
                       public IZmStampContext,
                       public IZmStampEngineSite,
                       public IZmStampOpeSite {
public:
    // How the owned objects are made; tests give their own seal controls.
    struct Factories {
        CZmStampBook::EngineFactory makeEngine;   // the stamp book's engine
        std::function<std::unique_ptr<frmSharedComponents>()> makeSharedComponents;
    };

    // The class initialisation: creates the stamp book and sets it up with
    // this object. A failure is shown in the error box and the object is
    // created all the same.
    explicit CZmStamp(ComModule* module = nullptr, Factories factories = {});

    // The members by name (CZmStamp_Dispatch.cpp).
    static const DispatchTable<CZmStamp>& DispatchMembers();
    // The add-in object behind an object handed in by dispatch; raises the
    // type mismatch for anything else (nothing included).
    static CZmStamp& FromDispatch(IUnknown* objZmStamp);

    // Public variables of the interface: set by Connection, released by Disconnection.
    ComPtr<zm::host::IHostApplication> m_objHostApp;
    ComPtr<zm::host::ICOMAddIn> m_objAddIn;

    // Document protection and row locks (CZmStamp_Protection.cpp).
    Variant DocUnprotect(const std::u16string& strUnprotectPassword);
    void DocProtect(const std::u16string& strStampProtectPassword);
    // strUnprotectPassword receives the password tried last.
    bool PowerUnprotect(const std::u16string& strStampProtectPassword, std::u16string& strUnprotectPassword);
    bool DocUnlockRow(std::int16_t nRow);
    Variant DocLockRow();
    std::u16string StampProtectPassword_RowLock() override;
    std::u16string RowLockPassword();
    void ClearDocProps_RowLockDate() override;
    void SetDocProps_RowLockDate(DATE dateRowLockDate);
    DATE GetDocProps_RowLockDate();
    std::u16string IsRowLockDoc() override;
    void ClearDocProps_RowLockPassword(std::int16_t nRow);
    void SetDocProps_RowLockPassword(std::int16_t nRow, const std::u16string& strRowLockPassword);
    std::u16string GetDocProps_RowLockPassword(std::int16_t nRow);

    // Approval-stamp records (CZmStamp_Records.cpp).
    std::int16_t GetDocProps_ApprovalStampCount();
    std::u16string GetDocProps_ApprovalStampDocument(std::int16_t nSeq);
    std::u16string GetDocProps_ApprovalStampDate(std::int16_t nSeq);
    std::u16string GetDocProps_ApprovalStampName(std::int16_t nSeq);
    std::int16_t GetDocProps_ApprovalStampIconIndex(std::int16_t nSeq);
    std::u16string GetDocProps_ApprovalStampUser(std::int16_t nSeq);
    std::u16string GetDocProps_ApprovalStampDomain(std::int16_t nSeq);
    std::u16string GetDocProps_ApprovalStampComputerName(std::int16_t nSeq);
    std::u16string GetDocProps_ApprovalStampTrustID(std::int16_t nSeq);
    std::u16string GetDocProps_ApprovalStampShapeID(std::int16_t nSeq);
    std::u16string GetDocProps_ApprovalStampAddInfo(std::int16_t nSeq);

    // The stamp button face and the stamp name check (CZmStamp_Commands.cpp).
    std::int16_t StampPictureID();
    bool IsStampName(const std::u16string& strStampName);

    // Identity (CZmStamp_Identity.cpp); never blocks on the network.
    std::u16string ComputerName() override;
    std::u16string UserName() override;
    std::u16string DomainName() override;
    std::u16string UserFullName() override;
    std::u16string MacAddress();

    // The objects the add-in owns. HostApp, hostAddIn and HostOpe are none
    // before Connection and after Disconnection.
    ComPtr<zm::host::IHostApplication> HostApp() const { return m_objHostApp; }
    ComPtr<zm::host::ICOMAddIn> hostAddIn() const { return m_objAddIn; }
    IZmStampOpe* HostOpe() const { return m_objOpe; }
    CZmStampBook& StampBook() { return *m_objStampBook; }
    CZmStampBookUser& UserBook();
    CZmStampLog& Log();
    frmSharedComponents& SharedComponents();

    // Lifecycle. objOpe stays owned by the designer that hands it over.
    void Connection(const ComPtr<zm::host::IHostApplication>& objHostApp, const ComPtr<zm::host::ICOMAddIn>& objAddIn,
                    IZmStampOpe* objOpe);
    // RemoveMode: 0 the host shuts down, 1 the user unloaded the add-in.
    void Disconnection(std::int32_t RemoveMode);
    void SaveUserData();
    void SaveStampIndex();
    void SaveStampData();
    // What a connection sets up that needs no host, for a stamp book used
    // outside a host: the user's settings read, and the installed fonts listed
    // (apart, so that a listing of the book never starts the font catalog).
    void SetUpWithoutHost();
    // Fills the thread's installed-font list through the shared form's seal
    // control, unless an earlier connection on the thread did.
    void FetchInstalledFonts();

    // Settings facade (CZmStamp_Facade.cpp): each forwards to the user
    // settings or the stamp book; no trap.
    void StampProtectConfirm(bool b);
    bool StampProtectConfirm();
    void StampVersionUpConfirm(bool b);
    bool StampVersionUpConfirm();
    void StampVersionUpProtectConfirm(bool b);
    bool StampVersionUpProtectConfirm();
    void StampInline(bool b);
    bool StampInline() override;
    void StampBehindText(bool b);
    bool StampBehindText() override;
    // The position and type lets narrow to 16 bits; beyond them the overflow error.
    void StampHorzPosition(std::int32_t n);
    std::int16_t StampHorzPosition() override;
    void StampVertPosition(std::int32_t n);
    std::int16_t StampVertPosition() override;
    void StampLog(bool b);
    bool StampLog();
    void StampLogFolderPath(const std::u16string& s);
    std::u16string StampLogFolderPath();
    void StampLogFilePrefix(const std::u16string& s);
    std::u16string StampLogFilePrefix();
    void StampLogFileDateFormat(const std::u16string& s);
    std::u16string StampLogFileDateFormat();
    void StampLogFileExt(const std::u16string& s);
    std::u16string StampLogFileExt();
    void StampActionTargetClear(bool b);
    bool StampActionTargetClear();
    void StampActionPropertyConfirm(bool b);
    bool StampActionPropertyConfirm();
    std::int16_t StampNamesCount();
    // 0-based; the base stamp is not listed.
    std::u16string StampNames(std::int16_t nIndex);
    std::u16string StampName();
    void StampWidth(std::int16_t n);
    std::int16_t StampWidth();
    void StampHeight(std::int16_t n);
    std::int16_t StampHeight();
    void StampColor(std::int32_t n);
    std::int32_t StampColor();
    void UserCertifyIcon(bool b);
    bool UserCertifyIcon();
    void StampCaptionText(const std::u16string& s);
    std::u16string StampCaptionText();
    std::u16string StampCaptionView() override;
    void StampDateText(const std::u16string& s);
    std::u16string StampDateText();
    std::u16string StampDateView() override;
    void StampNameText(const std::u16string& s);
    std::u16string StampNameText();
    std::u16string StampNameView() override;
    void StampCaptionFontAutoSize(bool b);
    bool StampCaptionFontAutoSize();
    void StampDateFontAutoSize(bool b);
    bool StampDateFontAutoSize();
    void StampNameFontAutoSize(bool b);
    bool StampNameFontAutoSize();
    void StampCaptionFonts(std::int16_t nIndex, const ComPtr<IFont>& fnt);
    ComPtr<IFont> StampCaptionFonts(std::int16_t nIndex);
    void StampDateFont(const ComPtr<IFont>& fnt);
    ComPtr<IFont> StampDateFont();
    void StampNameFonts(std::int16_t nIndex, const ComPtr<IFont>& fnt);
    ComPtr<IFont> StampNameFonts(std::int16_t nIndex);
    void StampType(std::int32_t n);
    std::int16_t StampType();
    void FrameShape(std::int16_t n);
    std::int16_t FrameShape();
    void FrameWidth(std::int16_t n);
    std::int16_t FrameWidth();
    void StampPicture(bool b);
    bool StampPicture();
    void StampPictureFile(const std::u16string& s);
    std::u16string StampPictureFile();
    // The five switches below refresh the stamp button faces when they change.
    void StampProtect(bool b);
    bool StampProtect();
    // The stamp's switch and the host's capability; need a connected host.
    bool StampProtectOpe();
    void StampProtectPassword(const std::u16string& s);
    std::u16string StampProtectPassword();
    void StampProtectRowLock(bool b);
    bool StampProtectRowLock();
    void StampVersionUp(bool b);
    bool StampVersionUp();
    bool StampVersionUpOpe();
    void StampVersionUpComment(const std::u16string& s);
    std::u16string StampVersionUpComment();
    void StampVersionUpProtect(bool b);
    bool StampVersionUpProtect();
    bool StampVersionUpProtectOpe();
    void StampVersionUpProtectPassword(const std::u16string& s);
    std::u16string StampVersionUpProtectPassword();
    void StampApproval(bool b);
    bool StampApproval();
    void StampApprovalKey(const std::u16string& s);
    std::u16string StampApprovalKey();
    void StampApprovalProgram(bool b);
    bool StampApprovalProgram();
    void StampApprovalProgramName(const std::u16string& s);
    std::u16string StampApprovalProgramName();
    void StampApprovalProgramParameter(const std::u16string& s);
    std::u16string StampApprovalProgramParameter();
    void StampApprovalProgramWindowStyle(std::int16_t n);
    std::int16_t StampApprovalProgramWindowStyle();
    void StampImageFormat(std::int32_t n);
    std::int32_t StampImageFormat();
    void AttachNote(bool b);
    bool AttachNote();
    void AttachNoteGroupName(const std::u16string& s);
    std::u16string AttachNoteGroupName();
    void AttachNotePersonalName(const std::u16string& s);
    std::u16string AttachNotePersonalName();
    void AttachNoteMemo(const std::u16string& s);
    std::u16string AttachNoteMemo();
    void AttachNoteFont(const ComPtr<IFont>& fnt);
    ComPtr<IFont> AttachNoteFont();
    void AttachNoteColor(std::int32_t n);
    std::int32_t AttachNoteColor();
    void StampRotation(std::int16_t n);
    std::int16_t StampRotation() override;

    // The stamp action (CZmStamp_Stamp.cpp).
    bool Stamp();

    // Commands (CZmStamp_Commands.cpp).
    bool EraseStampShape(const std::u16string& strStampName);
    void SelectStamp(const std::u16string& strSelectStamp);
    void NewStamp(const std::u16string& strNewStamp);
    void CopyStamp(const std::u16string& strCopyStamp);
    void RemoveStamp(const std::u16string& strRemoveStamp);
    void RenameStamp(const std::u16string& strRenameStamp);
    void ShowStampProp();
    void ShowProp();
    void ShowUserProp();
    void ShowDocumentProp();
    void ShowStampInfo();
    void Unprotect();
    void Protect();
    void ShowHelp();
    void ShowAbout();
    std::vector<std::int32_t> GetShapeIDs();
    bool IsDocumentNotExists();
    bool IsStampDateItem(const std::u16string& testStr) override;
    void RebuildToolBar();
    void RemoveMenuAndToolBar();
    void SetStampOutOfPos01(bool value);
    // The user setting, as the host operation objects read it.
    bool StampOutOfPos01() override;

    // What the stamp log asks (IZmStampContext): the selected stamp's label
    // and the host's active document name.
    std::u16string SelectStamp() override;
    std::u16string ActiveContentsName() override;
    std::u16string StampLogFilePath() override;

    // The picture extension of an image format 0 to 6 ("" from 3 on);
    // outside that range the subscript error.
    const std::u16string& StampImageExtension(std::int32_t nFormat) const;


private:
    ~CZmStamp() override;

    // Protection (CZmStamp_Protection.cpp): the "@_SPP" property.
    void ClearDocProps_StampProtectPassword();
    void SetDocProps_StampProtectPassword(const std::u16string& strPassword);
    std::u16string GetDocProps_StampProtectPassword();

    // Approval-stamp records (CZmStamp_Records.cpp).
    void SetDocProps_ApprovalStampItem(CZm_DocProps_Custom& objDocProps, std::int16_t n, const std::u16string& strPrefix,
                                       const std::u16string& strValue);
    std::u16string GetApprovalStampAddInfo();
    std::u16string GetDocProps_ApprovalStampItem(const std::u16string& strPrefix, std::int16_t nSeq);
    std::int16_t GetDocProps_ApprovalStampItemInteger(const std::u16string& strPrefix, std::int16_t nSeq);

    // Commands.
    std::int16_t GetStampKind();
    std::int32_t GetStampShapeID(const ComPtr<zm::host::IShape>& shape);
    std::u16string GetHelpFilePath();
    bool IsFormLoaded(const std::u16string& strName);
    // "Perlinde." domain "." user "." stamp name.
    std::u16string StampKey(const std::u16string& strStampName);

    // The stamp action (CZmStamp_Stamp.cpp).
    std::u16string GetStampImageFilePath();
    // The stamp folder, "\", "%ZmStamp" and ".*" (CZmStamp.cpp).
    std::u16string GetStampImageFilePattern();

    // Menu and toolbar (CZmStamp_Bars.cpp): what Connection, Disconnection,
    // the commands and the facade ask of the menu (CZmStampMenuBar) and the
    // toolbar (CZmStampToolBar). The bars trap their own build errors.
    void MenuBar_Build();
    void MenuBar_Remove();
    void MenuBar_SetEnableToolBar();
    void MenuBar_SetStampOutOfPos01(bool value);
    void ToolBar_Build();
    void ToolBar_Remove();
    void ToolBar_RefreshStampIcon();
    void ToolBar_RefreshStamps();
    // RefreshStamps, then RefreshStampIcon.
    void ToolBar_RefreshToolBar();

    // The dialogs (CZmStamp_Forms.cpp): each step of Connection,
    // Disconnection and the commands that reaches a dialog.
    void Forms_Build();                 // BuildForm on each property form and the confirmation
    void Forms_LoadPropertyForms();     // load the stamp and user property forms, hidden
    void Forms_Remove();                // unload and RemoveForm each dialog but the shared form
    void PropertyStamp_ApllyStampProperty();
    void PropertyStamp_RefreshForm();
    void PropertyStamp_RefreshStamps();
    void PropertyStamp_RefreshStampIcon();
    bool PropertyStamp_IsStampDateItem(const std::u16string& testStr);
    void PropertyStamp_Show();
    void PropertyUser_Show();
    void PropertyUser_SetStampOutOfPos01(bool value);
    void PropertyDocument_Unload();
    void PropertyDocument_Show();
    void StampInfo_Unload();
    void StampInfo_Show(std::int16_t nSeq);
    void About_Show();

    // The refresh of the five stamp switches' lets.
    void LetWithRefresh(bool (CZmStampBook::*get)() const, void (CZmStampBook::*let)(bool), bool value);
    IZmStampOpe& ConnectedOpe(const char16_t* member);
    CZm_FileSystem& FileSystem();

    Factories m_factories;
    IZmStampOpe* m_objOpe = nullptr;
    std::unique_ptr<frmSharedComponents> m_frmSharedComponents;
    bool m_bSharedComponentsLoaded = false;
    std::unique_ptr<CZmStampBookUser> m_objUserBook;
    std::unique_ptr<CZmStampBook> m_objStampBook;
    std::unique_ptr<CZmStampLog> m_objLog;
    std::u16string m_strUserName;
    std::u16string m_strUserFullName;
    std::u16string m_strComputerName;
    std::u16string m_strDomainName;
    std::unique_ptr<CZm_FileSystem> m_objFileSystem;
    std::u16string m_strStampImageFilePath;
    std::array<std::u16string, 7> m_strStampImageExt;

    // ---- Menu and toolbar state (owned by the bars work; hold the bar
    // objects as std::shared_ptr so that CZmStamp.cpp needs no bar header).
    std::shared_ptr<CZmStampMenuBar> m_objMenuBar;   // created on first use
    std::shared_ptr<CZmStampToolBar> m_objToolBar;   // created on first use
    CZmStampMenuBar& MenuBar();
    CZmStampToolBar& ToolBar();

    // ---- The dialogs' window objects (held as std::shared_ptr so that CZmStamp.cpp
    // needs no dialog header), created on first use and kept until disconnection.
    std::shared_ptr<frmPropertyStamp> m_frmPropertyStamp;
    std::shared_ptr<frmPropertyDocument> m_frmPropertyDocument;
    std::shared_ptr<frmStampInfo> m_frmStampInfo;
    std::shared_ptr<frmPropertyUser> m_frmPropertyUser;
    frmPropertyStamp& PropertyStamp();
    // Whether the stamp window was built for this connection: without a host (render,
    // stamps) it never is, and its refreshes have nothing to act on.
    bool m_bPropertyStampBuilt = false;
    // The date patterns the stamp window would list, read when there is no window.
    std::unique_ptr<CZmStampDateList> m_objDateList;
    frmPropertyDocument& PropertyDocument();
    frmPropertyUser& PropertyUser();
    frmStampInfo& StampInfo();

    // ---- Document property state (owned by the document property work).
    // A fresh custom-property access bound to HostOpe.DocumentObject; the
    // member names the caller in the error without a connected host.
    CZm_DocProps_Custom DocPropsCustom(const char16_t* member);

public:
    // ---- What the stamp action asks of the protection and record members.
    // Appends one approval-stamp record, whole or not at all. kind holds the
    // switches as the confirmation left them (protect, row lock, version up,
    // version-up protect); the host's capabilities are applied here, and the
    // record's icon shows the result. nShapeID -1: no shape. No trap.
    void AddDocProps_ApprovalStamp(std::int32_t nShapeID, const ApprovalStampKind& kind);
    // PowerUnprotect deletes "@_SPP" with the protection it opens. Keep the
    // stored text first; when a step after the unprotect fails before the
    // action protected again, RestoreDocProtection protects the document with
    // the password that opened it and puts "@_SPP" back as it was. Both trap
    // and report their own failures.
    std::u16string KeepDocProps_StampProtectPassword();   // the coded text, "" when missing
    void RestoreDocProtection(const std::u16string& strUnprotectPassword, const std::u16string& strKeptCode);
    // The row-lock path (the row-lock password, DocLockRow) belongs only where
    // HostOpe()->IsEnabledStampProtectRowLock(): no other host is ever handed
    // the row-lock password. PowerUnprotect keeps to this itself.

public:
    // ---- The stamp action's state (CZmStamp_Stamp.cpp).
    // True when the last Stamp put a picture into the document. Stamp's own
    // answer says only that it got past its checks; callers that act on the
    // picture being there (clearing the text a smart tag stamped) ask this.
    bool StampPlaced() const { return m_bStampPlaced; }

private:
    // The confirmation of the protection and version choices, built with this
    // object on first use; false when it was cancelled.
    bool ConfirmSecurity_Show(bool& bProtect, bool& bVersionUp, bool& bVersionUpProtect);
    void ConfirmSecurity_Remove();
    std::shared_ptr<dlgConfirmSecurity> m_dlgConfirmSecurity;   // shared: CZmStamp.cpp needs no dialog header
    std::shared_ptr<frmAbout> m_frmAbout;                       // made on first use
    bool m_bStampPlaced = false;
};
