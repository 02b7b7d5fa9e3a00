// The about box: the add-in's icon, title and version, and a button that starts the System
// Information program when the machine has one. Shown modeless by the add-in object.
#pragma once

#include "platform/registry/registry_value.h"
#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/label.h"
#include "platform/ui/forms/line.h"
#include "platform/ui/forms/picture_box.h"

#include <string>

class frmAbout : public zm::forms::Form {
public:
    frmAbout();

    zm::forms::PictureBox picIcon{*this, u"picIcon"};
    zm::forms::Label lblTitle{*this, u"lblTitle"};
    zm::forms::Label lblVersion{*this, u"lblVersion"};
    zm::forms::Line Line1_0{*this, u"Line1(0)"};
    zm::forms::Line Line1_1{*this, u"Line1(1)"};
    zm::forms::CommandButton cmdOK{*this, u"cmdOK"};
    zm::forms::CommandButton cmdSysInfo{*this, u"cmdSysInfo"};

    // "ﾊﾞｰｼﾞｮﾝ " and major.minor.revision, each without leading zeros.
    static std::u16string VersionText(int major, int minor, int revision);

protected:
    void Design() override;
    void Form_Load() override;

private:
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
    // The string value SubKeyRef of KeyName under KeyRoot into KeyVal; False (KeyVal "") when
    // the key or value cannot be read. A value of another type leaves KeyVal as it was.
    bool GetKeyValue(RegRoot KeyRoot, const std::u16string& KeyName, const std::u16string& SubKeyRef,
                     std::u16string& KeyVal);
};
