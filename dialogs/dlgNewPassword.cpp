/*
 * Takes a new password typed twice and keeps it once both entries match. m_password carries the
 * value both ways: the caller sets the current one, FillBoxes puts it in the first box, and
 * OKButton_Click replaces it with the confirmed text. There is no OK flag, so after Cancel the
 * caller simply reads back the password it set.
 */
#include "dialogs/dlgNewPassword.h"

#include "dialogs/trapped_steps.h"
#include "platform/ui/message_box.h"
#include "stampbook/modZmStamp.h"

namespace {

using namespace zm::forms;

constexpr char16_t kCaption[] = u" パスワードの設定";
constexpr char16_t kFormLoadLocation[] = u"dlgNewPassword.Form_Load";
constexpr char16_t kMismatch[] = u"入力したパスワードが一致しません。\r\n"
                                 u"設定するパスワードを両方のテキストボックスに入力してください。";
constexpr char16_t kMask = u'*';

} // namespace

dlgNewPassword::dlgNewPassword() : Form(u"dlgNewPassword")
{
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
}

dlgNewPassword::~dlgNewPassword() = default;

void dlgNewPassword::Design()
{
    Caption(kCaption);
    ClientSize(4695, 2280);
    SetBorder(BorderStyle::FixedDialog, false);
    CentreOnScreen(true);
    Label1.Caption(u"新しいパスワード(&P):");
    Label1.Move(120, 180, 4455, 255);
    Label1.TabIndex(0);
    txtNewPassword.PasswordChar(kMask);
    txtNewPassword.Move(120, 450, 4455, 330);
    txtNewPassword.TabIndex(1);
    Label2.Caption(u"新しいパスワードの確認入力(&C):");
    Label2.Move(120, 900, 4455, 255);
    Label2.TabIndex(2);
    txtNewPasswordConfirm.PasswordChar(kMask);
    txtNewPasswordConfirm.Move(120, 1170, 4455, 330);
    txtNewPasswordConfirm.TabIndex(3);
    OKButton.Caption(u"OK");
    OKButton.Move(2040, 1740, 1215, 375);
    OKButton.TabIndex(4);
    CancelButton.Caption(u"キャンセル");
    CancelButton.Move(3360, 1740, 1215, 375);
    CancelButton.TabIndex(5);
    SetDefaultButton(&OKButton);
    SetCancelButton(&CancelButton);
}

void dlgNewPassword::m_strNewPassword(std::u16string value)
{
    m_password = std::move(value);
    // Before loading there is nothing to refill, since Form_Load fills the boxes from m_password;
    // once loaded, that step has passed and the boxes must be updated here.
    if (IsLoaded())
        FillBoxes();
}

void dlgNewPassword::FillBoxes()
{
    txtNewPassword.Text(m_password);
    // The confirmation starts empty, so pressing OK at once is refused for a current password
    // "abc" ("abc" against "") but accepted for an empty one, which stays empty.
    txtNewPasswordConfirm.Text(u"");
}

void dlgNewPassword::Form_Load()
{
    Trapped(kFormLoadLocation, [&] {
        FillBoxes();
    });
}

void dlgNewPassword::OKButton_Click()
{
    // Nothing is kept until both entries agree exactly.
    if (txtNewPassword.Text() != txtNewPasswordConfirm.Text()) {
        // The comparison is exact, so "Abc" and "abc" differ. The dialog stays open with both
        // entries as typed, and m_password is unchanged.
        zm::ui::MsgBox(kMismatch, zm::ui::vbOKOnly | zm::ui::vbCritical, kZmStampTitle);
        return;
    }
    m_password = txtNewPassword.Text();
    Unload();
}

void dlgNewPassword::CancelButton_Click() { Unload(); }
