// The stamp name for the stamp property window's new, copy and rename commands. The caller
// sets the caption and the prefilled name at every use:
//   dlg.BuildForm(objZmStamp);                 // once, in the caller's load steps
//   dlg.Caption(u"スタンプのコピー");
//   dlg.m_strNewStampName(current);
//   dlg.Show(zm::forms::vbModal);
//   if (dlg.m_bOK()) name = dlg.m_strNewStampName();
//   dlg.RemoveForm();                          // in the caller's unload steps
// OK closes the dialog only for a name the add-in object accepts; it tells the user why not.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/label.h"
#include "platform/ui/forms/text_box.h"

#include <string>

class CZmStamp;

class dlgNewStamp : public zm::forms::Form {
public:
    dlgNewStamp();
    ~dlgNewStamp() override;

    zm::forms::Label Label1{*this, u"Label1"};
    zm::forms::TextBox txtNewStampName{*this, u"txtNewStampName"};
    zm::forms::CommandButton OKButton{*this, u"OKButton"};
    zm::forms::CommandButton CancelButton{*this, u"CancelButton"};

    // The prefilled name on entry, the accepted one after OK. Setting the caption loads the
    // dialog, so a name set after it still reaches the box.
    const std::u16string& m_strNewStampName() const { return m_name; }
    void m_strNewStampName(std::u16string value);
    // True only when the last showing was closed by OK with an accepted name.
    bool m_bOK() const { return m_ok; }
    void m_bOK(bool value) { m_ok = value; }

    // Keeps the add-in object, which judges the names.
    void BuildForm(CZmStamp* objZmStamp);
    // Lets it go again; never fails.
    void RemoveForm();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void OKButton_Click();
    void CancelButton_Click();

    std::u16string m_name;
    bool m_ok = false;
    ComPtr<CZmStamp> m_objZmStamp;
};
