/*
 * Lists the approval-stamp records of a document in a sizable window. Form_Load sets up columns
 * and icons, lets AddRecords read the records through the add-in object given to BuildForm, then
 * has MeasureMargins note how far the controls stand from the window's edges. Form_Resize
 * subtracts those margins from the new window size, so they must be measured while the designed
 * layout is still in place.
 */
#include "dialogs/frmPropertyDocument.h"

#include "addin/CZmStamp.h"
#include "dialogs/add_in_object.h"
#include "dialogs/approval_stamp_images.h"
#include "dialogs/approval_stamp_items.h"
#include "dialogs/trapped_steps.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using namespace zm::forms;

constexpr char16_t kCaption[] = u"ドキュメント プロパティ";
constexpr char16_t kFormLoadLocation[] = u"frmPropertyDocument.Form_Load";
constexpr char16_t kSource[] = u"frmPropertyDocument";

constexpr char16_t kSeqKey[] = u"Seq";
constexpr char16_t kSeqHeader[] = u"   #";
constexpr int kSeqWidth = 600;
// Widths in twips of the eight text columns, in the order of ApprovalStampTextItems.
constexpr std::array<int, 8> kTextWidths = {1800, 1600, 1600, 1600, 1600, 1600, 2400, 3000};

std::u16string Decimal(int n) { return zm::text::FromUtf8(std::to_string(n)); }

std::u16string UnreadNote(int counted, int unread)
{
    return u"記録数 " + Decimal(counted) + u" 件のうち " + Decimal(unread) +
           u" 件はドキュメントに見つからず、表示できませんでした。";
}

// Window size minus a control's edge, kept as the 16-bit twips the layout stores.
std::int16_t Margin(int window, int edge)
{
    // Clamped before the cast so that a large distance cannot wrap: 40000 - 1000 is stored as
    // 32767, where the bare cast would give -26536.
    return static_cast<std::int16_t>(std::clamp(window - edge, -32768, 32767));
}

// A window smaller than its margins leaves the controls at nothing rather than failing.
int Clamped(int value) { return std::max(0, value); }

} // namespace

frmPropertyDocument::frmPropertyDocument() : Form(u"frmPropertyDocument")
{
    cmdOK.Click = [this] { cmdOK_Click(); };
}

frmPropertyDocument::~frmPropertyDocument() = default;

void frmPropertyDocument::Design()
{
    Caption(kCaption);
    ClientSize(10200, 5640);
    SetBorder(BorderStyle::Sizable, true);
    tabProperty.AddTab(u"セキュリティ");
    tabProperty.Move(120, 120, 9960, 4860);
    tabProperty.TabIndex(3);
    Label1.Container(&tabProperty, 0);
    Label1.Caption(u"承認印リスト(&A):");
    Label1.Move(240, 480, 3600, 255);
    Label1.TabIndex(0);
    lvwApprovalStamps.Container(&tabProperty, 0);
    lvwApprovalStamps.Move(240, 780, 9480, 3900);
    lvwApprovalStamps.TabIndex(1);
    lblUnreadRecords.Move(120, 5160, 8400, 255);
    lblUnreadRecords.TabIndex(4);
    cmdOK.Caption(u"OK");
    cmdOK.Move(8760, 5100, 1320, 375);
    cmdOK.TabIndex(2);
    // Enter and Esc both press OK, which just closes the window; there is no change to confirm or
    // discard.
    SetDefaultButton(&cmdOK);
    SetCancelButton(&cmdOK);
}

void frmPropertyDocument::BuildForm(CZmStamp* objZmStamp) { m_objZmStamp = ComPtr<CZmStamp>(objZmStamp); }

void frmPropertyDocument::RemoveForm() { m_objZmStamp = ComPtr<CZmStamp>(); }

void frmPropertyDocument::Form_Load()
{
    Trapped(kFormLoadLocation, [&] {
        lvwApprovalStamps.AddColumn({kSeqKey, kSeqHeader, kSeqWidth});
        const auto items = ApprovalStampTextItems();
        // Each text item takes its width from the same position in kTextWidths, which is not
        // bounds-checked: an item added to ApprovalStampTextItems needs a width there too.
        for (std::size_t i = 0; i < items.size(); ++i)
            lvwApprovalStamps.AddColumn({items[i].key, items[i].name, kTextWidths[i]});
        lvwApprovalStamps.SmallIcons(ApprovalStampImageList());
        // Comes last in the block, so a failure to reach the add-in object or a record still
        // leaves the columns and icons set up.
        AddRecords(AddInObject(m_objZmStamp, kSource));
    });
    // The rows read before a failure stay, in a window that still lays out.
    MeasureMargins();
    // Centres the window: a screen 15360 wide and a window 10360 wide give a left edge of 2500.
    // The lower bound of 0 keeps the top left corner on the screen when the window is the larger.
    Move(std::max(0, (ScreenWidth() - Width()) / 2), std::max(0, (ScreenHeight() - Height()) / 2));
}

void frmPropertyDocument::AddRecords(CZmStamp& stamp)
{
    // The count comes from the document; a 16-bit number bounds it, and numbers it claims
    // that hold nothing at all get no row but are counted in the note below the list.
    const int count = std::max<int>(0, stamp.GetDocProps_ApprovalStampCount());
    int unread = 0;
    // Records are numbered from 1 and read from the highest down, which puts the newest first. A
    // count of 0, or a negative one raised to 0 above, skips the loop and leaves no note.
    for (int s = count; s >= 1; --s) {
        const ApprovalStampRecord record = ReadApprovalStampRecord(stamp, static_cast<std::int16_t>(s));
        if (IsMissingApprovalStampRecord(record)) {
            ++unread;
            continue;
        }
        // The first column shows the record's number, not its row, so gaps stay visible: with a
        // count of 5 and record 3 missing, the rows read 5, 4, 2, 1 and the note reports 1 of 5.
        const int row = lvwApprovalStamps.AddItem(Decimal(s), ApprovalStampImage(record.iconIndex));
        // Sub-item 0 is the number set by AddItem, so the texts start at 1. Taking them from the
        // same item list as the headers keeps each text under its own column.
        int subItem = 1;
        for (const auto& item : ApprovalStampTextItems())
            lvwApprovalStamps.SubItem(row, subItem++, record.*item.value);
    }
    if (unread > 0)
        lblUnreadRecords.Caption(UnreadNote(count, unread));
}

void frmPropertyDocument::MeasureMargins()
{
    // Sizes and positions are both stored as a distance from the window's size, so one subtraction
    // in Form_Resize restores either.
    m_nTabWidthMargin = Margin(Width(), tabProperty.Width());
    m_nTabHeightMargin = Margin(Height(), tabProperty.Height());
    m_nListWidthMargin = Margin(Width(), lvwApprovalStamps.Width());
    m_nListHeightMargin = Margin(Height(), lvwApprovalStamps.Height());
    m_nButtonLeftMargin = Margin(Width(), cmdOK.Left());
    m_nButtonTopMargin = Margin(Height(), cmdOK.Top());
    m_nNoteWidthMargin = Margin(Width(), lblUnreadRecords.Width());
    m_nNoteTopMargin = Margin(Height(), lblUnreadRecords.Top());
}

void frmPropertyDocument::Form_Resize()
{
    const int w = Width(), h = Height();
    // Width() and Height() serve for measuring and resizing alike, so any frame they include
    // cancels out. A window 1000 twips wider gives a tab 1000 wider; one 300 wide against a margin
    // of 360 gives 0, not -60.
    tabProperty.Move(tabProperty.Left(), tabProperty.Top(), Clamped(w - m_nTabWidthMargin), Clamped(h - m_nTabHeightMargin));
    lvwApprovalStamps.Move(lvwApprovalStamps.Left(), lvwApprovalStamps.Top(), Clamped(w - m_nListWidthMargin),
                           Clamped(h - m_nListHeightMargin));
    // The button keeps its size and moves with the bottom right corner, while the note below keeps
    // its left edge, moves with the bottom and stretches with the width.
    cmdOK.Move(Clamped(w - m_nButtonLeftMargin), Clamped(h - m_nButtonTopMargin), cmdOK.Width(), cmdOK.Height());
    lblUnreadRecords.Move(lblUnreadRecords.Left(), Clamped(h - m_nNoteTopMargin), Clamped(w - m_nNoteWidthMargin),
                          lblUnreadRecords.Height());
}

void frmPropertyDocument::cmdOK_Click() { Unload(); }
