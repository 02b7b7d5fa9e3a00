/*
 * Shows three check states in a modal dialog for the user to confirm or change. The states travel
 * through three CheckObjectSlots: the caller fills them, Form_Load copies them into the boxes and
 * OKButton_Click copies the boxes back, while Cancel leaves them as they were. Form_Load asks the
 * add-in object's host which boxes may be changed, so BuildForm has to run before the dialog
 * loads.
 */
#include "dialogs/dlgConfirmSecurity.h"

#include "dialogs/add_in_object.h"
#include "dialogs/trapped_steps.h"

#include "addin/CZmStamp.h"
#include "addin/hosts/IZmStampOpe.h"

namespace {

using namespace zm::forms;

constexpr char16_t kCaption[] = u"セキュリティ指定確認";
constexpr char16_t kFormLoadLocation[] = u"dlgConfirmSecurity.Form_Load";
constexpr char16_t kSource[] = u"dlgConfirmSecurity";

int BoxState(const CZm_Check& check) { return check.Bool() ? vbChecked : vbUnchecked; }

} // namespace

dlgConfirmSecurity::dlgConfirmSecurity() : Form(u"dlgConfirmSecurity")
{
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
}

dlgConfirmSecurity::~dlgConfirmSecurity() = default;

void dlgConfirmSecurity::Design()
{
    Caption(kCaption);
    ClientSize(2925, 1965);
    SetBorder(BorderStyle::FixedDialog, false);
    CentreOnScreen(true);
    chkStampProtect.Caption(u"保護(&P)");
    chkStampProtect.Move(240, 240, 1215, 255);
    chkStampProtect.TabIndex(0);
    chkStampVersionUp.Caption(u"改版(&V)");
    chkStampVersionUp.Move(240, 600, 975, 255);
    chkStampVersionUp.TabIndex(1);
    chkStampVersionUpProtect.Caption(u"改版保護(&R)");
    chkStampVersionUpProtect.Move(240, 960, 1335, 255);
    chkStampVersionUpProtect.TabIndex(2);
    OKButton.Caption(u"OK");
    OKButton.Move(240, 1440, 1215, 375);
    OKButton.TabIndex(3);
    CancelButton.Caption(u"キャンセル");
    CancelButton.Move(1560, 1440, 1215, 375);
    CancelButton.TabIndex(4);
    // Neither button answers Enter or Esc: the choice is the user's to click.
}

void dlgConfirmSecurity::BuildForm(CZmStamp* objZmStamp) { m_objZmStamp = ComPtr<CZmStamp>(objZmStamp); }

void dlgConfirmSecurity::RemoveForm() { m_objZmStamp = ComPtr<CZmStamp>(); }

void dlgConfirmSecurity::Form_Load()
{
    // Cleared first: a showing whose load fails must not report the OK of the one before.
    m_ok = false;
    Trapped(kFormLoadLocation, [&] {
        IZmStampOpe& ope = HostOpeOf(AddInObject(m_objZmStamp, kSource), kSource);
        // A box the host disables still gets its state below, and OK writes that state back with
        // the others.
        chkStampProtect.Enabled(ope.IsEnabledStampProtect());
        chkStampVersionUp.Enabled(ope.IsEnabledStampVersionUp());
        chkStampVersionUpProtect.Enabled(ope.IsEnabledStampVersionUpProtect());
        // No null test is needed before the dereference: the getter makes a check object whenever
        // the slot is empty, even after a caller has set a null pointer.
        chkStampProtect.Value(BoxState(*m_objStampProtectCheck()));
        chkStampVersionUp.Value(BoxState(*m_objStampVersionUpCheck()));
        chkStampVersionUpProtect.Value(BoxState(*m_objStampVersionUpProtectCheck()));
    });
}

void dlgConfirmSecurity::OKButton_Click()
{
    // Writes into the object the slot holds, so a caller who put a shared object of its own there
    // sees the new state through it.
    m_objStampProtectCheck()->value(std::int16_t(chkStampProtect.Value()));
    m_objStampVersionUpCheck()->value(std::int16_t(chkStampVersionUp.Value()));
    m_objStampVersionUpProtectCheck()->value(std::int16_t(chkStampVersionUpProtect.Value()));
    // Set before Unload, because the modal Show returns once the dialog has unloaded and the
    // caller then reads m_bOK.
    m_ok = true;
    Unload();
}

void dlgConfirmSecurity::CancelButton_Click() { Unload(); }
