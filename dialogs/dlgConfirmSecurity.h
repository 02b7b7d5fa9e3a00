// "セキュリティ指定確認": the protect, version-up and version-up-protect choices of a stamp
// action, confirmed or changed by the user just before the stamp is put.
//
// Use (the add-in object builds one at connection and removes it at disconnection):
//   dlg.BuildForm(objZmStamp);
//   dlg.m_objStampProtectCheck()->Bool(protect);      // and the other two
//   dlg.Show(zm::forms::vbModal);                      // returns once the dialog unloaded
//   if (dlg.m_bOK()) protect = dlg.m_objStampProtectCheck()->Bool();
//   dlg.RemoveForm();
// Without a window system the current form display answers: the headless one closes the
// dialog (m_bOK False) unless `perlinde run --answer ok` presses OK.
#pragma once

#include "dialogs/check_object_slot.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/check_box.h"
#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"

class CZmStamp;

class dlgConfirmSecurity : public zm::forms::Form {
public:
    dlgConfirmSecurity();
    ~dlgConfirmSecurity() override;

    zm::forms::CheckBox chkStampProtect{*this, u"chkStampProtect"};
    zm::forms::CheckBox chkStampVersionUp{*this, u"chkStampVersionUp"};
    zm::forms::CheckBox chkStampVersionUpProtect{*this, u"chkStampVersionUpProtect"};
    zm::forms::CommandButton OKButton{*this, u"OKButton"};
    zm::forms::CommandButton CancelButton{*this, u"CancelButton"};

    const std::shared_ptr<CZm_Check>& m_objStampProtectCheck() { return m_protect.Get(); }
    void m_objStampProtectCheck(const CZm_Check& value) { m_protect.Let(value); }
    void m_objStampProtectCheck(std::shared_ptr<CZm_Check> obj) { m_protect.Set(std::move(obj)); }
    const std::shared_ptr<CZm_Check>& m_objStampVersionUpCheck() { return m_versionUp.Get(); }
    void m_objStampVersionUpCheck(const CZm_Check& value) { m_versionUp.Let(value); }
    void m_objStampVersionUpCheck(std::shared_ptr<CZm_Check> obj) { m_versionUp.Set(std::move(obj)); }
    const std::shared_ptr<CZm_Check>& m_objStampVersionUpProtectCheck() { return m_versionUpProtect.Get(); }
    void m_objStampVersionUpProtectCheck(const CZm_Check& value) { m_versionUpProtect.Let(value); }
    void m_objStampVersionUpProtectCheck(std::shared_ptr<CZm_Check> obj) { m_versionUpProtect.Set(std::move(obj)); }
    // True only when the last showing was closed with OK.
    bool m_bOK() const { return m_ok; }
    void m_bOK(bool value) { m_ok = value; }

    // Keeps the add-in object, whose host decides which choices can be changed.
    void BuildForm(CZmStamp* objZmStamp);
    // Lets it go again; never fails.
    void RemoveForm();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void OKButton_Click();
    void CancelButton_Click();

    CheckObjectSlot m_protect;
    CheckObjectSlot m_versionUp;
    CheckObjectSlot m_versionUpProtect;
    bool m_ok = false;
    ComPtr<CZmStamp> m_objZmStamp;
};
