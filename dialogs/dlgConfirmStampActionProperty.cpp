/*
 * Asks the user to confirm or change a single check state before a stamp is put. The state lives
 * in a CheckObjectSlot: the caller fills it, Form_Load shows it in the box, and OKButton_Click
 * stores the box's value and raises m_ok. The caller reads the slot after the modal Show and uses
 * it when m_bOK is True.
 */
#include "dialogs/dlgConfirmStampActionProperty.h"

#include "addin/CZmStamp.h"
#include "dialogs/trapped_steps.h"

namespace {

using namespace zm::forms;

constexpr char16_t kCaption[] = u"プロパティ指定確認";
constexpr char16_t kFormLoadLocation[] = u"dlgConfirmStampActionProperty.Form_Load";

} // namespace

dlgConfirmStampActionProperty::dlgConfirmStampActionProperty() : Form(u"dlgConfirmStampActionProperty")
{
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
}

dlgConfirmStampActionProperty::~dlgConfirmStampActionProperty() = default;

void dlgConfirmStampActionProperty::Design()
{
    Caption(kCaption);
    ClientSize(2925, 1245);
    SetBorder(BorderStyle::FixedDialog, false);
    CentreOnScreen(true);
    chkStampActionTargetClear.Caption(u"適用範囲クリア(&C)");
    chkStampActionTargetClear.Move(240, 240, 2055, 255);
    chkStampActionTargetClear.TabIndex(0);
    OKButton.Caption(u"OK");
    OKButton.Move(240, 720, 1215, 375);
    OKButton.TabIndex(1);
    CancelButton.Caption(u"キャンセル");
    CancelButton.Move(1560, 720, 1215, 375);
    CancelButton.TabIndex(2);
}

void dlgConfirmStampActionProperty::BuildForm(CZmStamp* objZmStamp) { m_objZmStamp = ComPtr<CZmStamp>(objZmStamp); }

void dlgConfirmStampActionProperty::RemoveForm() { m_objZmStamp = ComPtr<CZmStamp>(); }

void dlgConfirmStampActionProperty::Form_Load()
{
    // Cleared first: a showing whose load fails must not report the OK of the one before.
    m_ok = false;
    Trapped(kFormLoadLocation, [&] {
        // The getter creates the check object if the caller supplied none, so this never
        // dereferences null.
        chkStampActionTargetClear.Value(m_objStampActionTargetClearCheck()->Bool() ? vbChecked : vbUnchecked);
    });
}

void dlgConfirmStampActionProperty::OKButton_Click()
{
    // The state and m_ok must both be in place before Unload, which lets the caller's modal Show
    // return.
    m_objStampActionTargetClearCheck()->value(std::int16_t(chkStampActionTargetClear.Value()));
    m_ok = true;
    Unload();
}

// m_ok keeps the False that Form_Load gave it, and the check object stays as the caller filled it.
void dlgConfirmStampActionProperty::CancelButton_Click() { Unload(); }
