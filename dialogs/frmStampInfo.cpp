/*
 * Shows one approval-stamp record as rows of name and value in a read-only window. BuildForm
 * supplies the add-in object and nSeq the record number; Form_Load, run when the window loads,
 * uses both to read the record and fill the list. A new number therefore shows only after the
 * window is unloaded and loaded again.
 */
#include "dialogs/frmStampInfo.h"

#include "addin/CZmStamp.h"
#include "dialogs/add_in_object.h"
#include "dialogs/approval_stamp_images.h"
#include "dialogs/approval_stamp_items.h"
#include "dialogs/trapped_steps.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <string>

namespace {

using namespace zm::forms;

constexpr char16_t kCaption[] = u"捺印スタンプ 情報";
constexpr char16_t kFormLoadLocation[] = u"frmStampInfo.Form_Load";
constexpr char16_t kSource[] = u"frmStampInfo";
constexpr char16_t kSeqName[] = u" No.";

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Blue sits in the highest byte and red in the lowest, so the 190 of blue leads as BE.
constexpr std::uint32_t kLightYellow = 0xBEFFFF;   // RGB(255, 255, 190)
// The list's border and scroll bar take this much of its width from the two columns.
constexpr int kColumnsSlack = 100;

} // namespace

frmStampInfo::frmStampInfo() : Form(u"frmStampInfo")
{
    cmdOK.Click = [this] { cmdOK_Click(); };
}

frmStampInfo::~frmStampInfo() = default;

void frmStampInfo::Design()
{
    Caption(kCaption);
    ClientSize(6360, 4200);
    SetBorder(BorderStyle::FixedDialog, true);
    lvwStampInfo.AddColumn({u"", u"プロパティ名", 2400});
    lvwStampInfo.AddColumn({u"", u"内容", 3600});
    lvwStampInfo.Move(120, 120, 6120, 3360);
    lvwStampInfo.TabIndex(0);
    cmdOK.Caption(u"OK");
    cmdOK.Move(4920, 3660, 1320, 375);
    cmdOK.TabIndex(1);
    SetDefaultButton(&cmdOK);
    // OK is also the cancel button, as there is no edit to discard.
    SetCancelButton(&cmdOK);
}

void frmStampInfo::BuildForm(CZmStamp* objZmStamp) { m_objZmStamp = ComPtr<CZmStamp>(objZmStamp); }

void frmStampInfo::RemoveForm() { m_objZmStamp = ComPtr<CZmStamp>(); }

void frmStampInfo::Form_Load()
{
    Trapped(kFormLoadLocation, [&] {
        // The record is read before the list is touched, so an exception here leaves no
        // half-filled rows.
        const std::int16_t s = m_nSeq;
        const ApprovalStampRecord record = ReadApprovalStampRecord(AddInObject(m_objZmStamp, kSource), s);
        lvwStampInfo.SmallIcons(ApprovalStampImageList());
        const int first = lvwStampInfo.AddItem(kSeqName, ApprovalStampImage(record.iconIndex));
        lvwStampInfo.SubItem(first, 1, zm::text::FromUtf8(std::to_string(s)));
        for (const auto& item : ApprovalStampTextItems())
            lvwStampInfo.SubItem(lvwStampInfo.AddItem(item.name), 1, record.*item.value);
        // Column widths count from 1, whereas subitem 1 is already the second column. At the
        // designed width of 6120, 6020 remains and splits into 2408 and 3612.
        const int columns = lvwStampInfo.Width() - kColumnsSlack;
        lvwStampInfo.ColumnWidth(1, static_cast<int>(columns * 0.4));
        lvwStampInfo.ColumnWidth(2, static_cast<int>(columns * 0.6));
        lvwStampInfo.ForeColor(kBlack);
        lvwStampInfo.BackColor(record.trustID.empty() ? kWhite : kLightYellow);
        Move((ScreenWidth() - Width()) / 2, (ScreenHeight() - Height()) / 2);
    });
}

void frmStampInfo::cmdOK_Click() { Unload(); }
