// A new password, typed twice. The security page sets the current one, shows the dialog
// modally and reads the result back:
//   dlg.m_strNewPassword(current);
//   dlg.Show(zm::forms::vbModal);
//   password = dlg.m_strNewPassword();   // the confirmed new one, or still the current one
// Both boxes mask what is typed; nothing of a password is written anywhere by this dialog.
#pragma once

#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/label.h"
#include "platform/ui/forms/text_box.h"

#include <string>

class dlgNewPassword : public zm::forms::Form {
public:
    dlgNewPassword();
    ~dlgNewPassword() override;

    zm::forms::Label Label1{*this, u"Label1"};
    zm::forms::TextBox txtNewPassword{*this, u"txtNewPassword"};
    zm::forms::Label Label2{*this, u"Label2"};
    zm::forms::TextBox txtNewPasswordConfirm{*this, u"txtNewPasswordConfirm"};
    zm::forms::CommandButton OKButton{*this, u"OKButton"};
    zm::forms::CommandButton CancelButton{*this, u"CancelButton"};

    // The current password on entry; after OK the confirmed new one, after Cancel unchanged.
    const std::u16string& m_strNewPassword() const { return m_password; }
    // Set while loaded (the caption loads the dialog), it refills both boxes as a load does.
    void m_strNewPassword(std::u16string value);

protected:
    void Design() override;
    void Form_Load() override;

private:
    void OKButton_Click();
    void CancelButton_Click();
    void FillBoxes();

    std::u16string m_password;
};
