// Tabs 1 "セキュリティ" and 2 "スタンプ オプション" of the stamp property window, and its
// date lists with the user's date-format file.
#include "dialogs/frmPropertyStamp.h"

#include "addin/CZmStamp.h"
#include "addin/hosts/IZmStampOpe.h"
#include "dialogs/add_in_object.h"
#include "dialogs/dlgNewPassword.h"
#include "dialogs/trapped_steps.h"
#include "platform/text/utf.h"
#include "stampbook/CZmStampDateList.h"

#include <algorithm>
#include <string>

using namespace zm::forms;

namespace {

// Handed to the ComErrors raised here and to AddInObject, so an error names this form as its
// source.
constexpr char16_t kSource[] = u"frmPropertyStamp";
// 91 is 0x5B, so this is 0x800A005B, the form in which Visual Basic's run-time error 91 travels as
// an HRESULT.
constexpr HRESULT kObjectNotSet = MakeHresult(0x800A0000u + 91);
constexpr std::int32_t kImageFormatMetafile = 2;   // the only format that carries a note

// The picture formats of the format list, in list order, with each item's data.
struct ImageFormatItem {
    // The caption; DesignOptionPage adds it to the list as it stands.
    const char16_t* text;
    std::int32_t data;   // ImpreskData
};
// The position here is the list index, and it differs from the data: index 0 is data 2, index 1 is
// data 0, index 2 is data 1. DesignOptionPage, RefreshStampOptionPage and
// cmboxStampImageFormat_Click all count on the same order, so a new format goes into this one
// table and nowhere else.
constexpr ImageFormatItem kImageFormats[] = {
    {u"メタファイル形式", 2},
    {u"ビットマップ形式", 0},
    {u"PNG 形式", 1},
};

// Turns an add-in object without a host into a ComError, so callers use the reference without a
// null test. Both refresh methods call it inside steps.Ask, where the throw costs only that one
// answer.
IZmStampOpe& HostOpe(CZmStamp& stamp)
{
    IZmStampOpe* ope = stamp.HostOpe();
    if (!ope)
        throw ComError(kObjectNotSet, u"Object variable or With block variable not set", kSource);
    return *ope;
}

// Places a control on a tab or in a group, with its tab index.
void Place(Control& c, Control& container, int page, int left, int top, int width, int height, int tabIndex)
{
    // A control directly on the tab control passes its tab number, one inside a frame passes -1.
    // Left and top count from this container, not from the window.
    c.Container(&container, page);
    c.Move(left, top, width, height);
    // The first tab's controls take 200 to 214 and the second's 300 to 314, so the keyboard order
    // of the two pages never interleaves.
    c.TabIndex(tabIndex);
}

} // namespace

// Ties the controls of both tabs to their handlers. The lambdas hold the bare this pointer, so
// they are valid only as long as the form itself.
void frmPropertyStamp::WireOptionPages()
{
    chkStampProtect.Click = [this] { chkStampProtect_Click(); };
    chkStampProtectPassword.Click = [this] { chkStampProtectPassword_Click(); };
    chkStampProtectRowLock.Click = [this] { chkStampProtectRowLock_Click(); };
    chkStampVersionUp.Click = [this] { chkStampVersionUp_Click(); };
    chkStampVersionUpProtect.Click = [this] { chkStampVersionUpProtect_Click(); };
    chkStampVersionUpProtectPassword.Click = [this] { chkStampVersionUpProtectPassword_Click(); };
    chkStampApproval.Click = [this] { chkStampApproval_Click(); };
    txtStampVersionUpComment.Change = [this] { txtStampVersionUpComment_Change(); };
    txtStampApprovalKey.Change = [this] { txtStampApprovalKey_Change(); };
    cmboxStampImageFormat.Click = [this] { cmboxStampImageFormat_Click(); };
    chkAttachNote.Click = [this] { chkAttachNote_Click(); };
    txtAttachNoteGroupName.Change = [this] { txtAttachNoteGroupName_Change(); };
    txtAttachNotePersonalName.Change = [this] { txtAttachNotePersonalName_Change(); };
    txtAttachNoteMemo.Change = [this] { txtAttachNoteMemo_Change(); };
    cmdAttachNoteFont.Click = [this] { cmdAttachNoteFont_Click(); };
    cmdAttachNoteColor.Click = [this] { cmdAttachNoteColor_Click(); };
}

// Sets captions, places and tab order only; values and enabling come later from
// RefreshStampSecurityPage. A frame has to be placed on its own container, and what it holds is
// placed in the frame.
void frmPropertyStamp::DesignSecurityPage()
{
    constexpr int kPage = 1;
    chkStampProtect.Caption(u"保護(&P)");
    Place(chkStampProtect, tabProperty, kPage, 240, 540, 3000, 300, 200);
    Place(fraStampProtect, tabProperty, kPage, 240, 900, 5160, 1020, 201);
    chkStampProtectPassword.Caption(u"パスワード(&Q)...");
    Place(chkStampProtectPassword, fraStampProtect, -1, 360, 210, 3600, 300, 202);
    chkStampProtectRowLock.Caption(u"行ロック(&R)");
    Place(chkStampProtectRowLock, fraStampProtect, -1, 360, 570, 3600, 300, 203);

    chkStampVersionUp.Caption(u"改版(&V)");
    Place(chkStampVersionUp, tabProperty, kPage, 240, 2100, 3000, 300, 204);
    Place(fraStampVersionUp, tabProperty, kPage, 240, 2460, 10680, 1740, 205);
    chkStampVersionUpProtect.Caption(u"改版保護(&S)");
    Place(chkStampVersionUpProtect, fraStampVersionUp, -1, 360, 210, 3600, 300, 206);
    Place(fraStampVersionUpProtect, fraStampVersionUp, -1, 600, 540, 4800, 540, 207);
    chkStampVersionUpProtectPassword.Caption(u"パスワード(&T)...");
    // Offsets add up through the nested frames: 240 + 600 + 240 puts this box 1080 from the left
    // of the tab, and 2460 + 540 + 150 puts it 3150 from the top.
    Place(chkStampVersionUpProtectPassword, fraStampVersionUpProtect, -1, 240, 150, 3600, 300, 208);
    lblStampVersionUpComment.Caption(u"改版コメント(&C):");
    Place(lblStampVersionUpComment, fraStampVersionUp, -1, 360, 1275, 1920, 255, 209);
    Place(txtStampVersionUpComment, fraStampVersionUp, -1, 2340, 1215, 8100, 330, 210);

    chkStampApproval.Caption(u"承認(&A)");
    Place(chkStampApproval, tabProperty, kPage, 240, 4380, 3000, 300, 211);
    Place(fraStampApprovalKey, tabProperty, kPage, 240, 4740, 10680, 720, 212);
    lblStampApprovalKey.Caption(u"承認印キー(&K):");
    Place(lblStampApprovalKey, fraStampApprovalKey, -1, 360, 255, 1920, 255, 213);
    Place(txtStampApprovalKey, fraStampApprovalKey, -1, 2340, 195, 8100, 330, 214);
}

// Also fills the two lists, which must be done before RefreshStampOptionPage runs, since that
// method looks for the saved format among the items already there.
void frmPropertyStamp::DesignOptionPage()
{
    constexpr int kPage = 2;
    lblStampImageFormat.Caption(u"スタンプ画像形式(&T):");
    Place(lblStampImageFormat, tabProperty, kPage, 240, 600, 2400, 255, 300);
    // No free text here, so the list index alone tells the chosen format.
    cmboxStampImageFormat.Style(ComboStyle::DropdownList);
    Place(cmboxStampImageFormat, tabProperty, kPage, 2700, 540, 2760, 330, 301);
    for (const ImageFormatItem& item : kImageFormats)
        cmboxStampImageFormat.AddItem(item.text);

    labelStampRotation.Caption(u"スタンプ回転角度(&R):");
    Place(labelStampRotation, tabProperty, kPage, 240, 1080, 2400, 255, 302);
    Place(cmboxStampRotation, tabProperty, kPage, 2700, 1020, 1200, 330, 303);
    for (const char16_t* angle : {u"0", u"90", u"180", u"270"})
        cmboxStampRotation.AddItem(angle);
    // Shows no rotation until RefreshStampOptionPage writes the working copy's angle.
    cmboxStampRotation.Text(u"0");
    labelStampRotationDeg.Caption(u"°");
    Place(labelStampRotationDeg, tabProperty, kPage, 3960, 1080, 300, 255, 304);

    chkAttachNote.Caption(u"アタッチノート(&A)");
    Place(chkAttachNote, tabProperty, kPage, 240, 1620, 3000, 300, 305);
    Place(fraAttachNote, tabProperty, kPage, 240, 1980, 10680, 4500, 306);
    labelAttachNoteGroupName.Caption(u"グループ名(&G):");
    Place(labelAttachNoteGroupName, fraAttachNote, -1, 360, 315, 1920, 255, 307);
    Place(txtAttachNoteGroupName, fraAttachNote, -1, 2340, 255, 4200, 330, 308);
    labelAttachNotePersonalName.Caption(u"パーソナル名(&U):");
    Place(labelAttachNotePersonalName, fraAttachNote, -1, 360, 735, 1920, 255, 309);
    Place(txtAttachNotePersonalName, fraAttachNote, -1, 2340, 675, 4200, 330, 310);
    labelAttachNoteMemo.Caption(u"メモ(&M):");
    Place(labelAttachNoteMemo, fraAttachNote, -1, 360, 1155, 1920, 255, 311);
    txtAttachNoteMemo.MultiLine(true);
    Place(txtAttachNoteMemo, fraAttachNote, -1, 2340, 1095, 8100, 2580, 312);
    cmdAttachNoteFont.Caption(u"フォント(&F)...");
    Place(cmdAttachNoteFont, fraAttachNote, -1, 2340, 3900, 1680, 375, 313);
    cmdAttachNoteColor.Caption(u"カラー(&R)...");
    Place(cmdAttachNoteColor, fraAttachNote, -1, 4140, 3900, 1680, 375, 314);
}

namespace {

// A check box's value into its working-copy state; true when it changed.
bool TakeBoxValue(const CheckBox& box, CZm_Check& state)
{
    // The equality test keeps a refresh from counting as an edit: it sets the box from this same
    // state, so the Click it sets off finds nothing new. It also ends the second run that
    // TakeNewPassword starts from within itself.
    if (box.Value() == state.value())
        return false;
    state.value(static_cast<std::int16_t>(box.Value()));
    return true;
}

// A text box's edit into its working-copy item; true when it changed.
bool TakeText(const TextBox& box, std::u16string& item)
{
    // Compared in full before anything is stored, so text written by a refresh returns false and
    // leaves the modified mark alone.
    std::u16string text = box.Text();
    if (text == item)
        return false;
    item = std::move(text);
    return true;
}

} // namespace

// ---- Tab 1.

void frmPropertyStamp::RefreshStampSecurityPage(bool bEditFlag)
{
    // Each control is loaded and enabled on its own: one failing step leaves the rest of the
    // page filled and its enabling rules applied, and is reported once.
    TrappedSteps steps(u"frmPropertyStamp.RefreshStampSecurityPage");
    steps.Run([&] { chkStampProtect.Value(m_work.StampProtect.value()); });
    // The saved state is already what the box is given, so the Click handler stops at TakeBoxValue
    // and no password dialog opens while the page is being filled.
    steps.Run([&] { chkStampProtectPassword.Value(m_work.StampProtectPasswordCheck.value()); });
    steps.Run([&] { chkStampProtectRowLock.Value(m_work.StampProtectRowLock.value()); });
    steps.Run([&] { chkStampVersionUp.Value(m_work.StampVersionUp.value()); });
    steps.Run([&] { txtStampVersionUpComment.Text(m_work.StampVersionUpComment); });
    steps.Run([&] { chkStampVersionUpProtect.Value(m_work.StampVersionUpProtect.value()); });
    steps.Run([&] { chkStampVersionUpProtectPassword.Value(m_work.StampVersionUpProtectPasswordCheck.value()); });
    steps.Run([&] { chkStampApproval.Value(m_work.StampApproval.value()); });
    steps.Run([&] { txtStampApprovalKey.Text(m_work.StampApprovalKey); });

    // A host that cannot be asked offers nothing.
    auto host = [&](bool (IZmStampOpe::*capability)()) {
        // Taking the capability as a pointer to member lets one lambda ask every question below.
        // Both AddInObject and HostOpe are called inside Ask, so a failure in either is caught
        // there.
        return steps.Ask([&] { return (HostOpe(AddInObject(m_objZmStamp, kSource)).*capability)(); });
    };
    // Enabling comes after loading because some Click handlers set Enabled themselves, by shorter
    // rules; the lines below have the last word. With a trust ID T is false, and every control
    // enabled here ends up disabled.
    const bool T = !HasTrustID();
    const bool P = host(&IZmStampOpe::IsEnabledStampProtect) && T && bEditFlag;
    chkStampProtect.Enabled(P);
    // The password box needs protection both allowed and ticked. If P is true and the box is
    // clear, chkStampProtect stays usable while the two boxes under it are disabled.
    const bool P2 = P && chkStampProtect.Value() == vbChecked;
    chkStampProtectPassword.Enabled(P2);
    chkStampProtectRowLock.Enabled(host(&IZmStampOpe::IsEnabledStampProtectRowLock) && T && bEditFlag && P2);
    const bool V = host(&IZmStampOpe::IsEnabledStampVersionUp) && T && bEditFlag;
    chkStampVersionUp.Enabled(V);
    // The same chain one level deeper: version-up ticked but its protection clear gives V2 and V3
    // true, provided the host offers both, so the comment can be typed and the protection box
    // ticked, while the password box stays disabled.
    const bool V2 = V && chkStampVersionUp.Value() == vbChecked;
    lblStampVersionUpComment.Enabled(V2);
    txtStampVersionUpComment.Enabled(V2);
    const bool V3 = host(&IZmStampOpe::IsEnabledStampVersionUpProtect) && V2 && bEditFlag;
    chkStampVersionUpProtect.Enabled(V3);
    chkStampVersionUpProtectPassword.Enabled(V3 && chkStampVersionUpProtect.Value() == vbChecked);
    chkStampApproval.Enabled(T && bEditFlag);
    // Approval asks the host nothing; the trust ID, the edit flag and the box itself decide.
    const bool key = T && chkStampApproval.Value() == vbChecked && bEditFlag;
    lblStampApprovalKey.Enabled(key);
    txtStampApprovalKey.Enabled(key);
    steps.Report();
}

// Stores the new state first, then lets the password box follow it at once, without a refresh of
// the whole page.
void frmPropertyStamp::chkStampProtect_Click()
{
    if (!TakeBoxValue(chkStampProtect, m_work.StampProtect))
        return;
    StampPropertyModify(true);
    chkStampProtectPassword.Enabled(!HasTrustID() && m_work.StampProtect.Bool());
}

// Shared by both password boxes. Ticking asks for a password, clearing drops the stored one. State
// and password are references into the working copy, so what the nested run changes is seen by the
// outer one.
void frmPropertyStamp::TakeNewPassword(CheckBox& box, CZm_Check& state, std::u16string& password)
{
    if (!TakeBoxValue(box, state))
        return;
    // Stays empty when the box has been cleared, and the comparison at the end then wipes the
    // stored password.
    std::u16string newPassword;
    if (box.Value() == vbChecked) {
        dlgNewPassword& dlg = NewPasswordDialog();
        // The dialog starts from the stored password. It is shown modally, so the line after Show
        // runs only once it has closed and the answer is there to read.
        dlg.m_strNewPassword(password);
        dlg.Show(vbModal);
        newPassword = dlg.m_strNewPassword();
        // The dialog keeps nothing of a password once it has been taken.
        dlg.m_strNewPassword(std::u16string());
        if (newPassword.empty())
            box.Value(vbUnchecked);   // runs this once more, with the box clear
    }
    // Example: nothing stored, box ticked. If the dialog returns "abc", it differs from the empty
    // password and is stored and marked. If it returns nothing, the nested run has already put the
    // state back to clear; both strings are empty here and no edit is marked.
    if (newPassword != password) {
        password = std::move(newPassword);
        StampPropertyModify(true);
    }
}

void frmPropertyStamp::chkStampProtectPassword_Click()
{
    TakeNewPassword(chkStampProtectPassword, m_work.StampProtectPasswordCheck, m_work.StampProtectPassword);
    // Read after TakeNewPassword has returned, so a box that was ticked but got no password counts
    // as clear here.
    chkStampProtectRowLock.Enabled(!HasTrustID() && m_work.StampProtectPasswordCheck.value() == vbChecked);
}

void frmPropertyStamp::chkStampProtectRowLock_Click()
{
    if (!TakeBoxValue(chkStampProtectRowLock, m_work.StampProtectRowLock))
        return;
    StampPropertyModify(true);
}

void frmPropertyStamp::chkStampVersionUp_Click()
{
    if (!TakeBoxValue(chkStampVersionUp, m_work.StampVersionUp))
        return;
    StampPropertyModify(true);
    // Everything under version-up follows this one box; the password box needs the protection
    // state as well, which keeps its value while version-up is off.
    const bool D = m_work.StampVersionUp.Bool() && !HasTrustID();
    lblStampVersionUpComment.Enabled(D);
    txtStampVersionUpComment.Enabled(D);
    chkStampVersionUpProtect.Enabled(D);
    chkStampVersionUpProtectPassword.Enabled(m_work.StampVersionUpProtect.Bool() && D);
}

void frmPropertyStamp::chkStampVersionUpProtect_Click()
{
    if (!TakeBoxValue(chkStampVersionUpProtect, m_work.StampVersionUpProtect))
        return;
    StampPropertyModify(true);
    chkStampVersionUpProtectPassword.Enabled(!HasTrustID() && m_work.StampVersionUpProtect.Bool());
}

// No enabling follows, since no other control depends on this box.
void frmPropertyStamp::chkStampVersionUpProtectPassword_Click()
{
    TakeNewPassword(chkStampVersionUpProtectPassword, m_work.StampVersionUpProtectPasswordCheck,
                    m_work.StampVersionUpProtectPassword);
}

void frmPropertyStamp::chkStampApproval_Click()
{
    if (!TakeBoxValue(chkStampApproval, m_work.StampApproval))
        return;
    StampPropertyModify(true);
    const bool key = m_work.StampApproval.Bool() && !HasTrustID();
    lblStampApprovalKey.Enabled(key);
    txtStampApprovalKey.Enabled(key);
}

void frmPropertyStamp::txtStampVersionUpComment_Change()
{
    // Also reached when the refresh writes the text; TakeText then finds it equal and nothing is
    // marked.
    if (TakeText(txtStampVersionUpComment, m_work.StampVersionUpComment))
        StampPropertyModify(true);
}

void frmPropertyStamp::txtStampApprovalKey_Change()
{
    if (TakeText(txtStampApprovalKey, m_work.StampApprovalKey))
        StampPropertyModify(true);
}

// Made on first use, then owned by the form and shown again for both password boxes. That reuse is
// why TakeNewPassword empties it after each answer.
dlgNewPassword& frmPropertyStamp::NewPasswordDialog()
{
    if (!m_dlgNewPassword)
        m_dlgNewPassword = std::make_unique<dlgNewPassword>();
    return *m_dlgNewPassword;
}

// ---- Tab 2.

void frmPropertyStamp::RefreshStampOptionPage(bool bEditFlag)
{
    TrappedSteps steps(u"frmPropertyStamp.RefreshStampOptionPage");
    steps.Run([&] {
        // Goes from stored data to list index: 2 selects item 0, 1 selects item 2. Data that
        // matches no entry leaves the selection as it was. The second bound keeps the index inside
        // the table should the list hold more items.
        for (int i = 0; i < cmboxStampImageFormat.ListCount() && i < static_cast<int>(std::size(kImageFormats)); ++i)
            if (kImageFormats[i].data == m_work.StampImageFormat) {
                cmboxStampImageFormat.ListIndex(i);
                break;
            }
    });
    steps.Run([&] { chkAttachNote.Value(m_work.AttachNote.value()); });
    steps.Run([&] { txtAttachNoteGroupName.Text(m_work.AttachNoteGroupName); });
    steps.Run([&] { txtAttachNotePersonalName.Text(m_work.AttachNotePersonalName); });
    // Loaded in the same EditText form that txtAttachNoteMemo_Change compares with, so filling the
    // box is not taken for an edit.
    steps.Run([&] { txtAttachNoteMemo.Text(m_work.AttachNoteMemo.EditText()); });
    steps.Run([&] { cmboxStampRotation.Text(zm::text::FromUtf8(std::to_string(m_work.StampRotation))); });

    const bool T = !HasTrustID();
    lblStampImageFormat.Enabled(T && bEditFlag);
    cmboxStampImageFormat.Enabled(T && bEditFlag);
    // Must come before RefreshAttachNoteControls, which reads this box's Enabled state.
    chkAttachNote.Enabled(m_work.StampImageFormat == kImageFormatMetafile && T && bEditFlag);
    RefreshAttachNoteControls();
    // The stamp's own setting is read only if the host offers inline stamps at all; both must hold
    // for the rotation to be disabled.
    const bool inline_ = steps.Ask([&] {
        CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
        return HostOpe(stamp).IsEnabledStampInline() && stamp.StampInline();
    });
    // A picture in line with the text is never rotated.
    const bool R = !inline_ && T && bEditFlag;
    labelStampRotation.Enabled(R);
    cmboxStampRotation.Enabled(R);
    labelStampRotationDeg.Enabled(R);
    fraAttachNote.Enabled(bEditFlag);
    steps.Report();
}

// Follows a change of format. AttachNote and the note's texts are not cleared: going from metafile
// to PNG disables the box and its fields, and going back makes the same note editable again.
void frmPropertyStamp::RefreshAttachNoteCheck()
{
    // The seal control draws a note only into a metafile picture.
    chkAttachNote.Enabled(m_work.StampImageFormat == kImageFormatMetafile && !HasTrustID());
    RefreshAttachNoteControls();
}

void frmPropertyStamp::RefreshAttachNoteControls()
{
    // Enabled() already carries the format and edit-flag rules, so this method needs no flag of
    // its own, but the caller has to set the box first.
    const bool N = chkAttachNote.Enabled() && m_work.AttachNote.Bool() && !HasTrustID();
    // The list type is spelled out because the addresses are of different control types and would
    // not deduce to a common one.
    for (Control* c : std::initializer_list<Control*>{&labelAttachNoteGroupName, &txtAttachNoteGroupName,
                                                      &labelAttachNotePersonalName, &txtAttachNotePersonalName,
                                                      &labelAttachNoteMemo, &txtAttachNoteMemo, &cmdAttachNoteFont,
                                                      &cmdAttachNoteColor})
        c->Enabled(N);
}

void frmPropertyStamp::cmboxStampImageFormat_Click()
{
    // With nothing selected the index is -1; the test keeps it from reaching the table.
    const int i = cmboxStampImageFormat.ListIndex();
    if (i < 0 || i >= static_cast<int>(std::size(kImageFormats)))
        return;
    const std::int32_t format = kImageFormats[i].data;
    // Selecting the saved item during a refresh ends here, so it neither marks an edit nor changes
    // any enabling.
    if (format == m_work.StampImageFormat)
        return;
    m_work.StampImageFormat = format;
    StampPropertyModify(true);
    RefreshAttachNoteCheck();
}

// Only the fields under the box need refreshing; whether the box itself may be used does not
// depend on its value.
void frmPropertyStamp::chkAttachNote_Click()
{
    if (!TakeBoxValue(chkAttachNote, m_work.AttachNote))
        return;
    StampPropertyModify(true);
    RefreshAttachNoteControls();
}

void frmPropertyStamp::txtAttachNoteGroupName_Change()
{
    if (TakeText(txtAttachNoteGroupName, m_work.AttachNoteGroupName))
        StampPropertyModify(true);
}

void frmPropertyStamp::txtAttachNotePersonalName_Change()
{
    if (TakeText(txtAttachNotePersonalName, m_work.AttachNotePersonalName))
        StampPropertyModify(true);
}

void frmPropertyStamp::txtAttachNoteMemo_Change()
{
    // Does by hand what TakeText does, because the memo is reached through its EditText accessors
    // and not as a plain string.
    const std::u16string text = txtAttachNoteMemo.Text();
    if (text == m_work.AttachNoteMemo.EditText())
        return;
    m_work.AttachNoteMemo.EditText(text);
    StampPropertyModify(true);
}

void frmPropertyStamp::cmdAttachNoteFont_Click()
{
    // Any exception ends here, a missing add-in object's included, and the form is then not marked
    // as modified.
    try {
        zm::ui::CommonDialog& dlg = AddInObject(m_objZmStamp, kSource).SharedComponents().CommonDialog1();
        // The dialog's colour is only where it starts: the note's colour has its own button.
        std::int32_t color = m_work.AttachNoteColor.Color();
        if (m_work.AttachNoteFont.ShowFontDialog(dlg, color))
            StampPropertyModify(true);
    } catch (...) {
    }
}

void frmPropertyStamp::cmdAttachNoteColor_Click()
{
    zm::ui::CommonDialog& dlg = AddInObject(m_objZmStamp, kSource).SharedComponents().CommonDialog1();
    if (m_work.AttachNoteColor.ShowColorDialog(dlg))
        StampPropertyModify(true);
}

// ---- The date lists.

bool frmPropertyStamp::IsStampDateItem(const std::u16string& testStr) { return IsComboListItem(cmboxStampDate, testStr); }

// An exact, case-sensitive comparison with every item in turn: "yyyy/m" and "yyyy/M" count as
// different.
bool frmPropertyStamp::IsComboListItem(const ComboBox& combo, const std::u16string& text)
{
    const auto& items = combo.Items();
    return std::find(items.begin(), items.end(), text) != items.end();
}

// Adds the file's patterns after the items already there, in file order. The check runs against
// the growing list, so repeats within the file are dropped too: with "m/yy" listed, a file of
// "m/yy", "m-d", "m-d" adds one item. The pattern is moved only after the check has read it.
void frmPropertyStamp::LoadDateFormatFile(ComboBox& combo, const std::u16string& path)
{
    for (std::u16string& pattern : CZmStampDateList::ReadDateFormatFile(path))
        if (!IsComboListItem(combo, pattern))
            combo.AddItem(std::move(pattern));
}
