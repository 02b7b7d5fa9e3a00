// The stamp action: puts the selected stamp into the active document, keyed,
// with its transparency, version, protection or row lock and approval
// record, then appends the stamp log line.
#include "addin/CZmStamp.h"

#include "addin/approval_stamp_records.h"
#include "addin/hosts/IZmStampOpe.h"

#include "dialogs/dlgConfirmSecurity.h"

#include "stampbook/CZmStampError.h"
#include "stampbook/CZm_Check.h"
#include "stampbook/modZmStamp.h"

#include "platform/com/com_error.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"

#include <exception>

namespace {

using zm::ui::MsgBox;
using zm::ui::vbCritical;
using zm::ui::vbExclamation;

constexpr char16_t kLocation[] = u"CZmStamp.Stamp";
constexpr char16_t kStampImagePrefix[] = u"\\%ZmStamp.";

constexpr char16_t kDocumentNotFound[] = u"ドキュメントが見つかりません。";
constexpr char16_t kReadOnly[] = u"読み取り専用のドキュメントにはスタンプできません。";
constexpr char16_t kBusy[] = u"ホストアプリケーションがビジーな為スタンプできません。\r\n"
                             u"メッセージ等が表示されていないか確認してください。";
// This word must occur in kBusy exactly as written, because it is the part replaced by the host's
// name. If the wording of only one of them changes, the message keeps the general term.
constexpr char16_t kBusyHostWord[] = u"ホストアプリケーション";
constexpr char16_t kProtectedByOther[] = u"選択スタンプ以外でパスワード保護されています。\r\n\r\n"
                                         u"選択スタンプの保護パスワードを確認してください。";
constexpr char16_t kRowLockRefused[] = u"保護されているドキュメントに\r\n行ロック、および行ロックのスタンプはできません。";

// The missing-object error of the add-in (0x80040000 + 151).
constexpr HRESULT kErrObjectMissing = MakeHresult(0x80040097u);

[[noreturn]] void Missing(const char16_t* what)
{
    throw ComError(kErrObjectMissing, std::u16string(what) + u" is Nothing", kLocation);
}

CZm_Check Check(bool value)
{
    CZm_Check check;
    check.Bool(value);
    return check;
}

// The search goes on behind the inserted text, so a replacement that contains the searched word is
// not replaced again: "a" to "aa" turns "aba" into "aabaa". The searched text must not be empty,
// or the loop would not end.
std::u16string ReplaceAll(std::u16string text, std::u16string_view from, std::u16string_view to)
{
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// True means that the checks passed and the user did not cancel, not that a stamp was placed. A
// later error is reported and still returns true; m_bStampPlaced tells whether a shape was put in.
bool CZmStamp::Stamp()
{
    m_bStampPlaced = false;
    bool go = false;
    // What a failure after the unprotect step must put back.
    bool wasProtected = false;
    bool protectionRemoved = false;
    std::u16string strUnprotectPassword;
    std::u16string strKeptProtectCode;
    try {
        if (IsDocumentNotExists()) {
            MsgBox(kDocumentNotFound, vbCritical, kZmStampTitle);
            return false;
        }
        if (!m_objOpe)
            Missing(u"m_objOpe");
        IZmStampOpe& ope = *m_objOpe;
        if (UserBook().ReadOnlyCheck() && ope.ReadOnly()) {
            MsgBox(kReadOnly, vbExclamation, kZmStampTitle);
            return false;
        }
        if (!ope.IsReady()) {
            MsgBox(ReplaceAll(kBusy, kBusyHostWord, ope.HostApplicationName()), vbExclamation, kZmStampTitle);
            return false;
        }
        // Set after the host checks, so an error raised by one of them still returns false.
        go = true;

        if (!m_objStampBook)
            Missing(u"m_objStampBook");
        CZmStampBook& book = *m_objStampBook;
        // The three switches that are not const can be changed in the confirmation dialog. The row
        // lock, the passwords and the comment are read once and stay as the stamp book gave them.
        bool bProtect = book.StampProtect();
        const bool bRowLock = book.StampProtectRowLock();
        const std::u16string strProtectPassword = book.StampProtectPassword();
        bool bVersionUp = book.StampVersionUp();
        const std::u16string strVersionComment = book.StampVersionUpCommentView();
        bool bVersionUpProtect = book.StampVersionUpProtect();
        const std::u16string strVersionUpPassword = book.StampVersionUpProtectPassword();

        // The dialog appears when at least one action both needs confirming and would be carried
        // out. An action with confirmation switched off is not looked at further.
        if ((StampVersionUpConfirm() && StampVersionUpOpe()) || (StampProtectConfirm() && StampProtectOpe()) ||
            (StampVersionUpProtectConfirm() && StampVersionUpProtectOpe())) {
            if (!ConfirmSecurity_Show(bProtect, bVersionUp, bVersionUpProtect))
                go = false;
        }

        if (go) {
            CZm_FileSystem& fs = FileSystem();   // made on first use
            const std::u16string strImagePath = GetStampImageFilePath();
            // An existing picture is used again. A modified stamp gets a new path from
            // GetStampImageFilePath, so its picture is drawn here. If there is still no file
            // afterwards, the document is left untouched.
            if (!fs.IsThereFile(strImagePath)) {
                book.CreateStampImageFile(strImagePath);
                book.SaveStampData();
            }
            if (fs.IsThereFile(strImagePath)) {
                if (ope.IsProtected()) {
                    wasProtected = true;
                    // Must come before PowerUnprotect, which deletes the stored password on
                    // success.
                    strKeptProtectCode = KeepDocProps_StampProtectPassword();
                    if (!PowerUnprotect(strProtectPassword, strUnprotectPassword)) {
                        MsgBox(kProtectedByOther, vbCritical, kZmStampTitle);
                        return false;
                    }
                    protectionRemoved = true;
                }
                // A row-locked document is recognised by the password that opened it. The setting
                // is not read for a document that was not protected.
                const bool wasRowLocked = wasProtected && strUnprotectPassword == StampProtectPassword_RowLock();
                // A document protected with an ordinary password cannot take a row lock. It is
                // protected again with the password that opened it before the refusal is shown.
                if (wasProtected && !wasRowLocked && bRowLock) {
                    protectionRemoved = false;
                    DocProtect(strUnprotectPassword);
                    MsgBox(kRowLockRefused, vbCritical, kZmStampTitle);
                    return false;
                }

                std::int32_t nShapeID = -1;
                {
                    // Without a shape the action still goes on to the version and protection
                    // steps, with nShapeID left at -1. The inner block releases the shape before
                    // the document is saved.
                    ComPtr<zm::host::IShape> objShape = ope.DoStamp(strImagePath, StampKey(book.SelectStamp()));
                    if (objShape) {
                        m_bStampPlaced = true;
                        if (book.StampImageFormat() != 2 && book.StampTransparent()) {
                            // The Office object model writes true as -1 and false as 0.
                            objShape->PictureFormat()->SetTransparentBackground(-1);
                            objShape->PictureFormat()->SetTransparencyColor(book.StampTransparentColor());
                            objShape->Fill()->SetVisible(0);
                        }
                        nShapeID = ope.GetShapeID(objShape);
                    }
                }

                if (bVersionUp) {
                    // The version protection is on only while VersionUpSave runs and is taken off
                    // again before the document's own protection is dealt with.
                    if (bVersionUpProtect)
                        ope.VersionUpProtect(strVersionUpPassword);
                    ope.VersionUpSave(strVersionComment);
                    if (bVersionUpProtect)
                        ope.VersionUpUnprotect(strVersionUpPassword);
                }
                if (bProtect || wasProtected) {
                    // Starts from the password that opened the document, so a stamp that does not
                    // protect leaves the old protection as it was. A newly protected document gets
                    // the stamp's password, or the row-lock password with a row lock. A row-locked
                    // document stamped without a row lock changes to the stamp's password, and one
                    // with an ordinary password keeps it.
                    std::u16string strPassword = strUnprotectPassword;
                    if (bProtect && bRowLock) {
                        if (!wasProtected)
                            strPassword = StampProtectPassword_RowLock();
                        // The row is locked while the document is still unprotected; DocProtect
                        // follows.
                        DocLockRow();
                    } else if (bProtect && (!wasProtected || wasRowLocked)) {
                        strPassword = strProtectPassword;
                    }
                    DocProtect(strPassword);
                }
                // Cleared only after the protection step, so an exception in the stamping or
                // version steps still leads to RestoreDocProtection below.
                protectionRemoved = false;
                ope.Stamped();
                if (StampApproval()) {
                    // The record is added after the host's Stamped step and then saved, so that it
                    // reaches the file.
                    AddDocProps_ApprovalStamp(nShapeID, ApprovalStampKind{bProtect, bRowLock, bVersionUp, bVersionUpProtect});
                    ope.SaveFile();
                }
            }
        }
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kLocation);
    } catch (const std::exception& e) {
        CZmStampError().ExceptionalMessage(ComError(E_UNEXPECTED, zm::text::FromUtf8(e.what()), kLocation), kLocation);
    }
    // A failure between opening the document and protecting it again must not leave it open.
    if (protectionRemoved)
        RestoreDocProtection(strUnprotectPassword, strKeptProtectCode);
    // Reached after a cancelled confirmation and after a reported error too, but not by the early
    // returns above.
    if (UserBook().StampLog())
        Log().Append(*this);
    return go;
}

// Keeps the same path while the stamp is unmodified and the file exists. Otherwise a new one is
// built: folder "C:\S" and temporary name "rad1.tmp" give "C:\S\%ZmStamp.rad1.tmp" plus the
// extension of the image format.
std::u16string CZmStamp::GetStampImageFilePath()
{
    const bool exists = FileSystem().IsThereFile(m_strStampImageFilePath);
    const bool modified = StampBook().StampModify();
    if (modified || m_strStampImageFilePath.empty() || !exists) {
        StampBook().Setup(this);
        // The name must be new in the stamp folder: the folder form claims it there; the
        // claim itself is not kept, only the picture named after it.
        const std::u16string strFolder = StampBook().StampFolderPath();
        const std::u16string strTempName = FileSystem().FS().GetTempName(strFolder);
        try {
            FileSystem().FS().DeleteFile(strFolder + u"\\" + strTempName);
        } catch (const ComError&) {
            // A claim that stays behind is an empty file that names nothing of ours.
        }
        m_strStampImageFilePath =
            strFolder + kStampImagePrefix + strTempName + StampImageExtension(StampImageFormat());
    }
    return m_strStampImageFilePath;
}

// The dialog is built once and shown again on later calls, so its three checks are set before each
// showing. The arguments are changed only after OK; cancelling leaves them as they were.
bool CZmStamp::ConfirmSecurity_Show(bool& bProtect, bool& bVersionUp, bool& bVersionUpProtect)
{
    if (!m_dlgConfirmSecurity) {
        m_dlgConfirmSecurity = std::make_shared<dlgConfirmSecurity>();
        m_dlgConfirmSecurity->BuildForm(this);
    }
    dlgConfirmSecurity& dlg = *m_dlgConfirmSecurity;
    dlg.m_objStampProtectCheck(Check(bProtect));
    dlg.m_objStampVersionUpCheck(Check(bVersionUp));
    dlg.m_objStampVersionUpProtectCheck(Check(bVersionUpProtect));
    dlg.Show(zm::forms::vbModal);
    if (!dlg.m_bOK())
        return false;
    bProtect = dlg.m_objStampProtectCheck()->Bool();
    bVersionUp = dlg.m_objStampVersionUpCheck()->Bool();
    bVersionUpProtect = dlg.m_objStampVersionUpProtectCheck()->Bool();
    return true;
}

// Does nothing when no dialog was built. After the reset, ConfirmSecurity_Show would build a new
// one.
void CZmStamp::ConfirmSecurity_Remove()
{
    if (!m_dlgConfirmSecurity)
        return;
    try {
        m_dlgConfirmSecurity->Unload();
    } catch (const std::exception&) {
        // Unloading at disconnection ignores failures.
    }
    m_dlgConfirmSecurity->RemoveForm();
    m_dlgConfirmSecurity.reset();
}
