// The seal control's About box (dialog 202): the module's icon 204 and the control's
// name and version, closed by OK. Shown modally by the control's AboutBox.
#pragma once

#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/label.h"
#include "platform/ui/forms/picture_box.h"

class ImpreskAboutDlg : public zm::forms::Form {
public:
    ImpreskAboutDlg();

    zm::forms::PictureBox picIcon{*this, u"picIcon"};
    zm::forms::Label lblProduct{*this, u"lblProduct"};
    zm::forms::CommandButton cmdOK{*this, u"cmdOK"};

protected:
    void Design() override;
};
