// "プロパティ指定確認": the clear-target choice of the smart-tag stamp verb, confirmed or
// changed by the user before the stamp is put.
//
// Use (the stamp smart-tag type builds it before each showing):
//   dlg.BuildForm(objZmStamp);
//   dlg.m_objStampActionTargetClearCheck()->Bool(clear);
//   dlg.Show(zm::forms::vbModal);
//   if (dlg.m_bOK()) clear = dlg.m_objStampActionTargetClearCheck()->Bool();
//   dlg.Unload(); dlg.RemoveForm();
// Without a window system the current form display answers (see dlgConfirmSecurity.h).
#pragma once

#include "dialogs/check_object_slot.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/check_box.h"
#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"

class CZmStamp;

class dlgConfirmStampActionProperty : public zm::forms::Form {
public:
    dlgConfirmStampActionProperty();
    ~dlgConfirmStampActionProperty() override;

    zm::forms::CheckBox chkStampActionTargetClear{*this, u"chkStampActionTargetClear"};
    zm::forms::CommandButton OKButton{*this, u"OKButton"};
    zm::forms::CommandButton CancelButton{*this, u"CancelButton"};

    const std::shared_ptr<CZm_Check>& m_objStampActionTargetClearCheck() { return m_targetClear.Get(); }
    void m_objStampActionTargetClearCheck(const CZm_Check& value) { m_targetClear.Let(value); }
    void m_objStampActionTargetClearCheck(std::shared_ptr<CZm_Check> obj) { m_targetClear.Set(std::move(obj)); }
    bool m_bOK() const { return m_ok; }
    void m_bOK(bool value) { m_ok = value; }

    void BuildForm(CZmStamp* objZmStamp);
    void RemoveForm();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void OKButton_Click();
    void CancelButton_Click();

    CheckObjectSlot m_targetClear;
    bool m_ok = false;
    ComPtr<CZmStamp> m_objZmStamp;
};
