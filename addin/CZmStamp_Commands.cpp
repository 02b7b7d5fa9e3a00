// The add-in object's commands: the stamp button face, the stamp name check,
// the stamp book commands with the refreshes each triggers, the dialogs,
// help, the toolbar maintenance and the out-of-position setting.
#include "addin/CZmStamp.h"

#include "addin/hosts/IZmStampOpe.h"

#include "stampbook/CZmStampError.h"
#include "stampbook/modZmStamp.h"

#include "platform/com/com_error.h"
#include "platform/fso/native_path.h"
#include "platform/system/environment.h"
#include "platform/system/process_launcher.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"

#include <exception>

namespace {

using zm::ui::MsgBox;
using zm::ui::vbCritical;
using zm::ui::vbExclamation;

// Carries out what the user asks of the toolbar, the menu and the dialogs. A stamp command changes
// the stamp book first and, if the book accepts, refreshes the toolbar and the stamp window; where
// the picture may no longer fit, its kept path is cleared too. Document commands reach the host
// through ConnectedOpe, which throws when no host is connected. Many commands run inside Trapped,
// which shows a failure and ends the command, but Protect, Unprotect and the toolbar maintenance
// let it pass to their caller.
constexpr char16_t kSource[] = u"CZmStamp";
constexpr char16_t kSettingsVariable[] = u"Zelmarc_Perlinde";
constexpr char16_t kCompatStampDate[] = u"COMPAT_STAMPDATE";
constexpr char16_t kStampKeyPrefix[] = u"Perlinde.";
constexpr char16_t kHelpFileName[] = u"Perlinde.chm";
// The program that opens a file with the desktop's viewer for its type.
constexpr char16_t kViewer[] = u"xdg-open";

constexpr char16_t kEnterStampName[] = u"スタンプ名を入力してください。";
constexpr char16_t kNoComma[] = u"カンマ文字は使用できません。";
constexpr char16_t kStampNameExists[] = u"入力したスタンプ名は既に存在します。";
constexpr char16_t kDocumentNotFound[] = u"ドキュメントが見つかりません。";
constexpr char16_t kNotApprovalStamp[] = u"承認印として認識できませんでした。";
constexpr char16_t kCheckPassword[] = u"\r\n\r\n選択スタンプの保護パスワードを確認してください。";
constexpr char16_t kRowLockRefused[] = u"保護されているドキュメントに\r\n行ロック、および行ロックのスタンプはできません。";
constexpr char16_t kRowLocked[] = u"選択スタンプで行ロックしました。";
constexpr char16_t kAlreadyProtected[] = u"既に保護されています。";
constexpr char16_t kProtected[] = u"選択スタンプでパスワード保護しました。";
constexpr char16_t kRowLockedByOther[] = u"選択スタンプ以外で行ロックされています。";
constexpr char16_t kRowUnlocked[] = u"選択スタンプで行ロック解除しました。";
constexpr char16_t kProtectedByOther[] = u"選択スタンプ以外でパスワード保護されています。";
constexpr char16_t kUnprotected[] = u"選択スタンプでパスワード解除しました。";
constexpr char16_t kHelpNotShown[] = u"ヘルプを表示できませんでした。\r\n";

// Runs a command of the toolbar, the menu or a dialog: a failure is shown in
// the error box with the member's location and the command ends.
template <typename Body>
void Trapped(const char16_t* member, Body body)
{
    ::Trapped(std::u16string(u"CZmStamp.") + member, body, kSource);
}

} // namespace

std::int16_t CZmStamp::GetStampKind()
{
    // The four switches give one number: 0 none, 1 protect, 2 version up, 3 both, 4 version up
    // with its own protection, 5 that plus protect. Row lock turns 1, 3 and 5 into 6, 7 and 8, and
    // counts only together with protect.
    bool p = false, r = false, v = false, vp = false;
    // A switch that cannot be read counts as off.
    try { p = StampProtectOpe(); } catch (const std::exception&) {}
    // Each switch has its own try, so one that fails does not hide the others.
    try { r = StampProtectRowLock(); } catch (const std::exception&) {}
    try { v = StampVersionUpOpe(); } catch (const std::exception&) {}
    try { vp = StampVersionUpProtectOpe(); } catch (const std::exception&) {}
    // Version-up protection has no effect without version up, so it is not looked at here or in
    // the next branch.
    if (!p && !v)
        return 0;
    if (p && !v)
        return r ? 6 : 1;
    if (!vp)
        return !p ? 2 : (r ? 7 : 3);
    return !p ? 4 : (r ? 8 : 5);
}

std::int16_t CZmStamp::StampPictureID()
{
    // The kind selects the face: kind 3 gives 103, or 123 for an approval stamp. The row-lock
    // kinds 6 to 8 have one fixed face each, whether or not approval is on.
    const std::int16_t kind = GetStampKind();
    bool approval = false;
    try {
        approval = StampApproval();
    } catch (const std::exception&) {
        // Passed over, as every step of the face's choice.
    }
    switch (kind) {
    case 6: return 111;
    case 7: return 113;
    case 8: return 115;
    default: return static_cast<std::int16_t>((approval ? 120 : 100) + kind);
    }
}

bool CZmStamp::IsStampName(const std::u16string& strStampName)
{
    // Holds the first reason for refusal, so the user sees one message at most; null means the
    // name can be used.
    const char16_t* refusal = nullptr;
    if (strStampName.empty())
        refusal = kEnterStampName;
    else if (strStampName.find(u',') != std::u16string::npos)
        refusal = kNoComma;
    else if (StampBook().StampNames().IsBaseStampName(strStampName) || StampBook().StampNames().IsKeyUsed(strStampName))
        refusal = kStampNameExists;
    if (!refusal)
        return true;
    // The message is shown here, so a caller that gets false need not explain the refusal again.
    MsgBox(refusal, vbCritical, kZmStampTitle);
    return false;
}

std::u16string CZmStamp::StampKey(const std::u16string& strStampName)
{
    // Domain D, user U and stamp S give "Perlinde.D.U.S", the key EraseStampShape hands to the
    // host.
    return kStampKeyPrefix + m_strDomainName + u"." + m_strUserName + u"." + strStampName;
}

void CZmStamp::SelectStamp(const std::u16string& strSelectStamp)
{
    Trapped(u"SelectStamp", [&] {
        // Choosing the selected stamp again ends here, before pending edits are applied or
        // anything is refreshed.
        if (strSelectStamp == StampBook().SelectStamp())
            return;
        // The dialog's pending edits belong to the stamp selected so far.
        PropertyStamp_ApllyStampProperty();
        StampBook().SelectStamp(strSelectStamp);
        // The kept picture was drawn for the previous stamp; with the path empty it is not used
        // for the new one.
        m_strStampImageFilePath.clear();
        ToolBar_RefreshToolBar();
        PropertyStamp_RefreshForm();
        // The host is told last: if none is connected this throws, and the error box appears with
        // the book and the windows already switched.
        ConnectedOpe(u"SelectStamp").StampSelected(strSelectStamp);
    });
}

void CZmStamp::NewStamp(const std::u16string& strNewStamp)
{
    Trapped(u"NewStamp", [&] {
        // On false the book made no new stamp, so the picture and the views stay as they are.
        if (!StampBook().NewStamp(strNewStamp))
            return;
        m_strStampImageFilePath.clear();
        ToolBar_RefreshToolBar();
        PropertyStamp_RefreshForm();
    });
}

void CZmStamp::CopyStamp(const std::u16string& strCopyStamp)
{
    Trapped(u"CopyStamp", [&] {
        if (!StampBook().CopyStamp(strCopyStamp))
            return;
        m_strStampImageFilePath.clear();
        // Refreshes the list of stamps only; NewStamp and RemoveStamp go through RefreshToolBar,
        // which renews the button face as well.
        ToolBar_RefreshStamps();
        PropertyStamp_RefreshStamps();
    });
}

void CZmStamp::RemoveStamp(const std::u16string& strRemoveStamp)
{
    Trapped(u"RemoveStamp", [&] {
        if (!StampBook().RemoveStamp(strRemoveStamp))
            return;
        m_strStampImageFilePath.clear();
        ToolBar_RefreshToolBar();
        PropertyStamp_RefreshForm();
    });
}

void CZmStamp::RenameStamp(const std::u16string& strRenameStamp)
{
    Trapped(u"RenameStamp", [&] {
        if (!StampBook().RenameStamp(strRenameStamp))
            return;
        // The picture shows the same stamp: it stays.
        ToolBar_RefreshStamps();
        PropertyStamp_RefreshStamps();
    });
}

void CZmStamp::ShowStampProp()
{
    Trapped(u"ShowStampProp", [&] { PropertyStamp_Show(); });
}

void CZmStamp::ShowProp()
{
    // The trap is inside ShowStampProp, so a failure is reported under that member's name.
    ShowStampProp();
}

void CZmStamp::ShowUserProp()
{
    Trapped(u"ShowUserProp", [&] { PropertyUser_Show(); });
}

void CZmStamp::ShowDocumentProp()
{
    Trapped(u"ShowDocumentProp", [&] {
        // Unloaded before the document check, so that a window opened for an earlier document does
        // not stay up when there is none now.
        PropertyDocument_Unload();
        if (IsDocumentNotExists()) {
            MsgBox(kDocumentNotFound, vbCritical, kZmStampTitle);
            return;
        }
        PropertyDocument_Show();
    });
}

void CZmStamp::ShowStampInfo()
{
    Trapped(u"ShowStampInfo", [&] {
        StampInfo_Unload();
        if (IsDocumentNotExists()) {
            MsgBox(kDocumentNotFound, vbCritical, kZmStampTitle);
            return;
        }
        ComPtr<zm::host::IShapeRange> shape = ConnectedOpe(u"ShowStampInfo").GetSelectOneObject();
        if (!shape) {
            MsgBox(kNotApprovalStamp, vbExclamation, kZmStampTitle);
            return;
        }
        // The shape's ID is the link to its approval record: the records are searched for it, and
        // the number of the matching one opens the window.
        const std::int32_t id = GetStampShapeID(shape);
        shape = nullptr;
        std::int16_t found = -1;
        // AddDocProps_ApprovalStamp takes -1 for "no shape", so a negative ID must not be matched
        // against the records.
        if (id >= 0) {
            const std::int16_t count = GetDocProps_ApprovalStampCount();
            // Records count from 1. The n > 0 test ends the loop at the 16-bit limit: with a count
            // of 32767, ++n wraps to -32768, which would still be <= count.
            for (std::int16_t n = 1; n <= count && n > 0; ++n) {
                const std::u16string recorded = GetDocProps_ApprovalStampShapeID(n);
                // Empty text is skipped before the conversion; the rest is compared as a number,
                // and the first match wins.
                if (!recorded.empty() && Variant(recorded).ToInt32() == id) {
                    found = n;
                    break;
                }
            }
        }
        if (found < 0) {
            MsgBox(kNotApprovalStamp, vbExclamation, kZmStampTitle);
            return;
        }
        StampInfo_Show(found);
    });
}

std::int32_t CZmStamp::GetStampShapeID(const ComPtr<zm::host::IShape>& shape)
{
    return ConnectedOpe(u"GetStampShapeID").GetShapeID(shape);
}

void CZmStamp::Protect()
{
    // With row lock on, only the active row is locked and the document protection below is not
    // reached.
    if (StampProtectRowLock()) {
        const std::int16_t row = DocLockRow().ToInt16();
        // Rows count from 1, so a smaller answer means that no row was locked.
        if (row < 1)
            MsgBox(kRowLockRefused, vbCritical, kZmStampTitle);
        else
            MsgBox(kRowLocked, vbExclamation, kZmStampTitle);
        return;
    }
    if (ConnectedOpe(u"Protect").IsProtected()) {
        MsgBox(kAlreadyProtected, vbExclamation, kZmStampTitle);
        return;
    }
    // An exception from DocProtect skips the success message after it.
    DocProtect(StampBook().StampProtectPassword());
    MsgBox(kProtected, vbExclamation, kZmStampTitle);
}

void CZmStamp::Unprotect()
{
    IZmStampOpe& ope = ConnectedOpe(u"Unprotect");
    if (StampProtectRowLock()) {
        const std::int16_t row = ope.ActiveRow();
        const std::u16string stored = GetDocProps_RowLockPassword(row);
        // No stored password means the row is not locked; there is nothing to undo and no message.
        if (stored.empty())
            return;
        // The password of the selected stamp must equal the one stored for the row. On a
        // difference the unlock is not even tried.
        if (RowLockPassword() != stored) {
            MsgBox(std::u16string(kRowLockedByOther) + kCheckPassword, vbCritical, kZmStampTitle);
            return;
        }
        // The row password already matched, so a failure here is reported as a document protected
        // by another stamp.
        if (DocUnlockRow(row))
            MsgBox(kRowUnlocked, vbExclamation, kZmStampTitle);
        else
            MsgBox(std::u16string(kProtectedByOther) + kCheckPassword, vbCritical, kZmStampTitle);
        return;
    }
    if (!ope.IsProtected())
        return;
    const Variant answer = DocUnprotect(StampBook().StampProtectPassword());
    // An Empty answer is tested before the conversion and counts as a failure, just like False.
    if (!answer.IsEmpty() && answer.ToBool())
        MsgBox(kUnprotected, vbExclamation, kZmStampTitle);
    else
        MsgBox(std::u16string(kProtectedByOther) + kCheckPassword, vbCritical, kZmStampTitle);
}

bool CZmStamp::EraseStampShape(const std::u16string& strStampName)
{
    // Starts as false, so a failure caught by Trapped is returned as "not erased".
    bool bErased = false;
    Trapped(u"EraseStampShape", [&] { bErased = ConnectedOpe(u"EraseStampShape").DoEraseStampShape(StampKey(strStampName)); });
    return bErased;
}

std::vector<std::int32_t> CZmStamp::GetShapeIDs()
{
    return ConnectedOpe(u"GetShapeIDs").GetShapeIDs();
}

bool CZmStamp::IsDocumentNotExists()
{
    // True means a connected host without a document; with no host at all this throws instead of
    // answering.
    return !ConnectedOpe(u"IsDocumentNotExists").DocumentObject();
}

void CZmStamp::ShowAbout()
{
    Trapped(u"ShowAbout", [&] { About_Show(); });
}

std::u16string CZmStamp::GetHelpFilePath()
{
    return pub_GetAddinFolder() + u"\\" + kHelpFileName;
}

void CZmStamp::ShowHelp()
{
    Trapped(u"ShowHelp", [&] {
        const std::u16string path = GetHelpFilePath();
        // Tested first so that the message can name the missing path. The path keeps its backslash
        // form here and is converted only for the viewer.
        if (!FileSystem().IsThereFile(path)) {
            MsgBox(kHelpNotShown + path + u" がありません。", vbExclamation, kZmStampTitle);
            return;
        }
        // An argument vector: the path is one argument whatever it holds.
        const ComResult started = zm::system::ProcessLauncher::Current()->Start(
            {kViewer, zm::text::FromUtf8(zm::fso::NativePath(path))});
        // A failed start comes back as a result, not an exception, so Trapped would not notice it.
        if (started.Failed())
            MsgBox(kHelpNotShown + started.description, vbExclamation, kZmStampTitle);
    });
}

bool CZmStamp::IsStampDateItem(const std::u16string& testStr)
{
    // With this flag in the variable, any text counts as a date item and the stamp window's
    // patterns are not consulted.
    if (zm::system::Environment::Current()->Value(kSettingsVariable).find(kCompatStampDate) != std::u16string::npos)
        return true;
    return PropertyStamp_IsStampDateItem(testStr);
}

void CZmStamp::RebuildToolBar()
{
    // The old bar goes first and the new one is filled afterwards, as in Connection. The user's
    // skip-build setting is not consulted here.
    ToolBar_Remove();
    ToolBar_Build();
    ToolBar_RefreshStampIcon();
    ToolBar_RefreshStamps();
    MenuBar_SetEnableToolBar();
}

void CZmStamp::RemoveMenuAndToolBar()
{
    MenuBar_Remove();
    ToolBar_Remove();
}

void CZmStamp::SetStampOutOfPos01(bool value)
{
    // Changes the setting in memory only; it is written by SaveUserData or at disconnection. The
    // menu, and the user window if loaded, are then brought into line.
    UserBook().StampOutOfPos01(value);
    MenuBar_SetStampOutOfPos01(value);
    // PropertyUser creates its window on first use, so without this test a mere change of setting
    // would create one.
    if (IsFormLoaded(u"frmPropertyUser"))
        PropertyUser_SetStampOutOfPos01(value);
}

std::u16string CZmStamp::SelectStamp()
{
    return StampBook().SelectStamp();
}

bool CZmStamp::StampOutOfPos01()
{
    return UserBook().StampOutOfPos01();
}

std::u16string CZmStamp::ActiveContentsName()
{
    // Needs a connected host, unlike StampLogFilePath, which is answered from the user settings.
    return ConnectedOpe(u"ActiveContentsName").ActiveContentsName();
}

std::u16string CZmStamp::StampLogFilePath()
{
    return UserBook().StampLogFilePath();
}
