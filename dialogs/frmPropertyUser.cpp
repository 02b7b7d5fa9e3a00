/*
 * Lets the user edit the user-level settings in a three-tab window that works on a copy.
 * FetchUserProperty reads the user book into m_buffer, the page refreshes show the buffer, and the
 * control handlers put edits back into it and mark it modified. ApllyUserProperty writes the
 * buffer out; undo simply fetches again. BuildForm has to supply the add-in object before the
 * window loads, since reading and writing both go through it. m_bUserPropertyModify drives the
 * Apply and Undo buttons, and because filling a control can run its handler, the code that fills
 * them restores the flag afterwards.
 */
#include "dialogs/frmPropertyUser.h"

#include "dialogs/add_in_object.h"
#include "dialogs/network_adapter_choice.h"
#include "dialogs/stamp_log_file_sample.h"
#include "dialogs/trapped_steps.h"

#include "addin/CZmStamp.h"
#include "addin/hosts/IZmStampOpe.h"

#include "platform/system/clock.h"
#include "platform/ui/common_dialog.h"

#include <algorithm>
#include <initializer_list>

namespace {

using namespace zm::forms;

constexpr char16_t kCaption[] = u" ユーザ プロパティ";
constexpr char16_t kSource[] = u"frmPropertyUser";
// The location strings tell Trapped which method a failure came from.
constexpr char16_t kFormLoadLocation[] = u"frmPropertyUser.Form_Load";
constexpr char16_t kFormActivateLocation[] = u"frmPropertyUser.Form_Activate";
constexpr char16_t kFetchLocation[] = u"frmPropertyUser.FetchUserProperty";
// Spelled like the method it names, so a reported location can be found by searching.
constexpr char16_t kApplyLocation[] = u"frmPropertyUser.ApllyUserProperty";
constexpr char16_t kUserOptionPageLocation[] = u"frmPropertyUser.RefreshUserOptionPage";
constexpr char16_t kSmartTagPageLocation[] = u"frmPropertyUser.RefreshSmartTagPage";
constexpr char16_t kOtherPageLocation[] = u"frmPropertyUser.RefreshOtherPage";
constexpr char16_t kReBuildToolbarLocation[] = u"frmPropertyUser.cmdReBuildToolbar_Click";
constexpr char16_t kRemoveMenuAndToolbarLocation[] = u"frmPropertyUser.cmdRemoveMenuAndToolbar_Click";

// The only type word of the additional information.
constexpr char16_t kMacAddressType[] = u"MacAddress";

// These numbers are the order of the AddTab calls in Design; RefreshPage picks the page to fill by
// them.
constexpr int kUserOptionTab = 0;
constexpr int kSmartTagTab = 1;
constexpr int kOtherTab = 2;

// Pairs of description and pattern, split by bars.
constexpr char16_t kLogFileFilter[] =
    u"すべてのファイル (*.*)|*.*|ログ ファイル (*.txt; *.log; *.stamp)|*.txt; *.log; *.stamp|";
// The common dialog counts filters from 1, so 2 preselects the log files and not the first entry.
constexpr int kLogFileFilterIndex = 2;
// Hides the dialog's read-only box and insists on an existing folder. The file itself need not
// exist, which suits a choice of which only the folder is kept.
constexpr unsigned kLogFileFlags = zm::ui::cdlOFNHideReadOnly | zm::ui::cdlOFNPathMustExist;

// Reduces the state to ticked or clear before it goes into a box.
int BoxState(const CZm_Check& check) { return check.Bool() ? vbChecked : vbUnchecked; }

// The way back from a plain bool, used wherever the user book's settings enter the buffer.
CZm_Check CheckOf(bool value)
{
    CZm_Check check;
    check.Bool(value);
    return check;
}

// A capability of the host; an add-in object without a host (never connected) offers none.
bool HostCan(CZmStamp& stamp, bool (IZmStampOpe::*capability)())
{
    // Null gives false before the pointer to member is used, so the page can still be filled, with
    // the host-bound controls disabled.
    IZmStampOpe* ope = stamp.HostOpe();
    return ope && (ope->*capability)();
}

// A plain, case-sensitive substring search, so the word is found wherever it stands in the stored
// text.
bool HasMacAddressType(const std::u16string& types) { return types.find(kMacAddressType) != std::u16string::npos; }

void AddItems(ComboBox& list, std::initializer_list<const char16_t*> items)
{
    for (const char16_t* item : items)
        list.AddItem(item);
}

} // namespace

// Only wires the handlers; captions, places and list items come from Design, and values from
// Form_Load. Each lambda holds the bare this pointer and works on the one shared m_buffer.
frmPropertyUser::frmPropertyUser() : Form(u"frmPropertyUser")
{
    // A page is filled when its tab is shown. Edits on the other tabs are already in the buffer,
    // so switching tabs loses nothing.
    tabProperty.Click = [this] { RefreshPage(); };

    chkStampInline.Click = [this] {
        // The buffer is updated first because the next line reads it: an inline picture cannot
        // also lie behind the text, so ticking this disables the other box but leaves its value
        // alone.
        TakeCheck(chkStampInline, m_buffer.StampInline);
        chkStampBehindText.Enabled(!m_buffer.StampInline.Bool());
    };
    chkStampBehindText.Click = [this] { TakeCheck(chkStampBehindText, m_buffer.StampBehindText); };
    cmboxStampHorzPosition.Click = [this] { TakePosition(cmboxStampHorzPosition, m_buffer.StampHorzPosition); };
    cmboxStampVertPosition.Click = [this] { TakePosition(cmboxStampVertPosition, m_buffer.StampVertPosition); };
    chkStampProtectConfirm.Click = [this] { TakeCheck(chkStampProtectConfirm, m_buffer.StampProtectConfirm); };
    chkStampVersionUpConfirm.Click = [this] { TakeCheck(chkStampVersionUpConfirm, m_buffer.StampVersionUpConfirm); };
    chkStampVersionUpProtectConfirm.Click = [this] {
        TakeCheck(chkStampVersionUpProtectConfirm, m_buffer.StampVersionUpProtectConfirm);
    };
    // The log's fields follow the box at once. The edit flags are read from the user book again
    // here, as the handler has no access to those RefreshPage read.
    chkStampLog.Click = [this] {
        TakeCheck(chkStampLog, m_buffer.StampLog);
        CZmStampBookUser& user = AddInObject(m_objZmStamp, kSource).UserBook();
        RefreshStampLogControls(user.EditFlagUserOption() || user.EditFlagUserOptionAddInfo());
    };
    txtStampLogFolderPath.Change = [this] { TakeText(txtStampLogFolderPath.Text(), m_buffer.StampLogFolderPath); };
    txtStampLogFilePrefix.Change = [this] {
        // The buffer takes the text, then the sample name is made again so that it matches what
        // has just been typed.
        TakeText(txtStampLogFilePrefix.Text(), m_buffer.StampLogFilePrefix);
        RefreshStampLogFileName();
    };
    // One handler for two events: typing into the combo raises Change, while picking a list item
    // raises Click.
    auto dateFormat = [this] {
        TakeText(cmboxStampLogFileDateFormat.Text(), m_buffer.StampLogFileDateFormat);
        RefreshStampLogFileName();
    };
    cmboxStampLogFileDateFormat.Change = dateFormat;
    cmboxStampLogFileDateFormat.Click = dateFormat;
    auto ext = [this] {
        TakeText(cmboxStampLogFileExt.Text(), m_buffer.StampLogFileExt);
        RefreshStampLogFileName();
    };
    cmboxStampLogFileExt.Change = ext;
    cmboxStampLogFileExt.Click = ext;
    cmdStampLogFile.Click = [this] { cmdStampLogFile_Click(); };
    chkDocPropMacAddress.Click = [this] { TakeDocPropAddInfoTypes(); };
    cmbDocPropNetworkAdapter.Click = [this] { cmbDocPropNetworkAdapter_Click(); };

    chkStampActionPropertyConfirm.Click = [this] {
        TakeCheck(chkStampActionPropertyConfirm, m_buffer.StampActionPropertyConfirm);
    };
    chkStampActionTargetClear.Click = [this] { TakeCheck(chkStampActionTargetClear, m_buffer.StampActionTargetClear); };

    chkStampOutOfPos01.Click = [this] { TakeCheck(chkStampOutOfPos01, m_buffer.StampOutOfPos01); };
    chkSkipBuildToolbar.Click = [this] { TakeCheck(chkSkipBuildToolbar, m_buffer.SkipBuildToolbar); };
    chkReadOnlyCheck.Click = [this] { TakeCheck(chkReadOnlyCheck, m_buffer.ReadOnlyCheck); };
    chkIgnoreErrorBuildToolbar.Click = [this] { TakeCheck(chkIgnoreErrorBuildToolbar, m_buffer.IgnoreErrorBuildToolbar); };
    // Takes effect at once and does not pass through the buffer, so neither Apply nor Undo has a
    // part in it.
    cmdReBuildToolbar.Click = [this] { RunBarCommand(&CZmStamp::RebuildToolBar, kReBuildToolbarLocation); };
    cmdRemoveMenuAndToolbar.Click = [this] {
        RunBarCommand(&CZmStamp::RemoveMenuAndToolBar, kRemoveMenuAndToolbarLocation);
    };

    cmdOK.Click = [this] { cmdOK_Click(); };
    // Closes without writing; edits not yet applied go with the buffer's next fetch.
    cmdCancel.Click = [this] { Unload(); };
    cmdApply.Click = [this] { ApllyUserProperty(); };
    // Undo has no store of old values: it reads the user book again and shows that.
    cmdUndo.Click = [this] { RefreshForm(); };
}

frmPropertyUser::~frmPropertyUser() = default;

// Builds the fixed part of the window. The lists are filled here too, so it has to run before any
// refresh selects an item in them.
void frmPropertyUser::Design()
{
    Caption(kCaption);
    ClientSize(7800, 6855);
    SetBorder(BorderStyle::FixedDialog, false);
    // The order of these three calls gives the tabs the numbers 0, 1 and 2 that the tab constants
    // stand for.
    tabProperty.AddTab(u"ユーザ オプション");
    tabProperty.AddTab(u"スマートタグ");
    tabProperty.AddTab(u"その他");
    tabProperty.Move(120, 120, 7560, 6120);
    DesignUserOptionPage();
    DesignSmartTagPage();
    DesignOtherPage();
    // The loop gives the buttons 100 to 103 and leaves 104 for the tab control, above the numbers
    // used on the pages.
    int tabIndex = 100;
    for (CommandButton* button : {&cmdOK, &cmdCancel, &cmdApply, &cmdUndo})
        button->TabIndex(tabIndex++);
    tabProperty.TabIndex(tabIndex);
    cmdOK.Caption(u"OK");
    cmdOK.Move(2280, 6360, 1260, 375);
    cmdCancel.Caption(u"キャンセル");
    cmdCancel.Move(3660, 6360, 1260, 375);
    cmdApply.Caption(u"更新(&A)");
    cmdApply.Move(5040, 6360, 1260, 375);
    cmdUndo.Caption(u"元に戻す(&U)");
    cmdUndo.Move(6420, 6360, 1260, 375);
    // Enter then presses OK and Esc presses Cancel.
    SetDefaultButton(&cmdOK);
    SetCancelButton(&cmdCancel);
}

void frmPropertyUser::DesignUserOptionPage()
{
    // Counts up with each call to place and ends at 24, below the 40 at which the smart tag page
    // starts.
    int tabIndex = 0;
    auto place = [&](Control& c, Control& container, int left, int top, int width, int height) {
        // A control directly on the tab control needs the page number as well; one inside a frame
        // goes wherever its frame goes.
        if (&container == &tabProperty)
            c.Container(&tabProperty, kUserOptionTab);
        else
            c.Container(&container);
        c.Move(left, top, width, height);
        // The order of the calls is the keyboard order. A label's access key moves to the next
        // control that can take the focus, so a label has to be placed right before its box.
        c.TabIndex(tabIndex++);
    };

    fraStampLayout.Caption(u"スタンプ レイアウト");
    place(fraStampLayout, tabProperty, 120, 420, 3660, 1800);
    chkStampInline.Caption(u"インライン(&I)");
    place(chkStampInline, fraStampLayout, 180, 300, 3300, 255);
    chkStampBehindText.Caption(u"テキストの背面(&B)");
    place(chkStampBehindText, fraStampLayout, 180, 600, 3300, 255);
    lblStampHorzPosition.Caption(u"横位置(&H):");
    place(lblStampHorzPosition, fraStampLayout, 180, 990, 1080, 255);
    cmboxStampHorzPosition.Style(ComboStyle::DropdownList);
    // The item's position is the stored value: 0 is left, 1 centre, 2 right. RefreshUserOptionPage
    // sets ListIndex from it and TakePosition stores ListIndex back, so reordering the items would
    // change the meaning of saved settings.
    AddItems(cmboxStampHorzPosition, {u"左揃え", u"中央揃え", u"右揃え"});
    place(cmboxStampHorzPosition, fraStampLayout, 1320, 930, 2160, 300);
    lblStampVertPosition.Caption(u"縦位置(&V):");
    place(lblStampVertPosition, fraStampLayout, 180, 1410, 1080, 255);
    cmboxStampVertPosition.Style(ComboStyle::DropdownList);
    // Stored by position as well: 0 top, 1 centre, 2 bottom.
    AddItems(cmboxStampVertPosition, {u"上揃え", u"中央揃え", u"下揃え"});
    place(cmboxStampVertPosition, fraStampLayout, 1320, 1350, 2160, 300);

    fraSecurityConfirm.Caption(u"セキュリティ指定確認ダイアログ");
    place(fraSecurityConfirm, tabProperty, 3900, 420, 3540, 1800);
    chkStampProtectConfirm.Caption(u"保護指定確認(&P)");
    place(chkStampProtectConfirm, fraSecurityConfirm, 180, 300, 3180, 255);
    chkStampVersionUpConfirm.Caption(u"改版指定確認(&V)");
    place(chkStampVersionUpConfirm, fraSecurityConfirm, 180, 660, 3180, 255);
    chkStampVersionUpProtectConfirm.Caption(u"改版保護指定確認(&R)");
    place(chkStampVersionUpProtectConfirm, fraSecurityConfirm, 180, 1020, 3180, 255);

    chkStampLog.Caption(u"スタンプログ(&L)");
    place(chkStampLog, tabProperty, 180, 2340, 3000, 255);
    place(fraStampLog, tabProperty, 120, 2640, 7320, 1800);
    labelStampLogFolderPath.Caption(u"ログフォルダ(&P):");
    place(labelStampLogFolderPath, fraStampLog, 180, 300, 1560, 255);
    place(txtStampLogFolderPath, fraStampLog, 1800, 240, 4080, 300);
    cmdStampLogFile.Caption(u"...");
    place(cmdStampLogFile, fraStampLog, 5940, 225, 1200, 330);
    labelStampLogFileName.Caption(u"ログファイル名(&F):");
    place(labelStampLogFileName, fraStampLog, 180, 720, 1560, 255);
    place(txtStampLogFilePrefix, fraStampLog, 1800, 660, 1800, 300);
    AddItems(cmboxStampLogFileDateFormat, {u"ge.m", u"ggge年m月", u"yyyy年m月", u"yyyy年m月", u"m月", u"mmm",
                                           u"mmm-yy", u"mmmm-yy", u"m", u"m/yy", u"mm/yy", u"yyyy/m"});
    place(cmboxStampLogFileDateFormat, fraStampLog, 3660, 660, 1860, 300);
    // Extensions without the dot. The combo is not limited to its list, and what is typed goes
    // through the same handler as a picked item.
    AddItems(cmboxStampLogFileExt, {u"txt", u"log", u"stamp"});
    place(cmboxStampLogFileExt, fraStampLog, 5580, 660, 1560, 300);
    // Shown only; two lines, so a refusal's reason is read whole.
    txtStampLogFileName.MultiLine(true);
    txtStampLogFileName.Locked(true);
    txtStampLogFileName.TabStop(false);
    place(txtStampLogFileName, fraStampLog, 1800, 1080, 5340, 600);

    fraDocPropAddInfo.Caption(u"ドキュメントプロパティ付加情報");
    place(fraDocPropAddInfo, tabProperty, 120, 4560, 7320, 1440);
    chkDocPropMacAddress.Caption(u"MAC Address (&M)");
    place(chkDocPropMacAddress, fraDocPropAddInfo, 180, 300, 3000, 255);
    lblDocPropNetworkAdapter.Caption(u"MAC Address を 取得するネットワーク接続(&N)");
    place(lblDocPropNetworkAdapter, fraDocPropAddInfo, 180, 660, 6960, 255);
    // No free text: a choice is a position in the list, and that position is looked up in
    // m_adapters.
    cmbDocPropNetworkAdapter.Style(ComboStyle::DropdownList);
    place(cmbDocPropNetworkAdapter, fraDocPropAddInfo, 480, 960, 6660, 300);
}

void frmPropertyUser::DesignSmartTagPage()
{
    fraStampAction.Caption(u"スタンプ アクション");
    fraStampAction.Container(&tabProperty, kSmartTagTab);
    fraStampAction.Move(120, 420, 7320, 1140);
    // The page uses 40 to 42, between the first page's 24 and the third page's 50.
    fraStampAction.TabIndex(40);
    chkStampActionPropertyConfirm.Caption(u"プロパティ指定確認ダイアログ／スタンプ(&P)");
    chkStampActionPropertyConfirm.Container(&fraStampAction);
    chkStampActionPropertyConfirm.Move(180, 330, 6900, 255);
    chkStampActionPropertyConfirm.TabIndex(41);
    chkStampActionTargetClear.Caption(u"適用範囲クリア(&C)");
    chkStampActionTargetClear.Container(&fraStampAction);
    chkStampActionTargetClear.Move(180, 690, 6900, 255);
    chkStampActionTargetClear.TabIndex(42);
}

void frmPropertyUser::DesignOtherPage()
{
    // Eight controls follow, so this page takes 50 to 57.
    int tabIndex = 50;
    auto place = [&](Control& c, int left, int top, int width, int height) {
        c.Container(&tabProperty, kOtherTab);
        c.Move(left, top, width, height);
        c.TabIndex(tabIndex++);
    };
    chkStampOutOfPos01.Caption(u"捺印時のズレ対策。(&1)");
    place(chkStampOutOfPos01, 240, 480, 6960, 255);
    lblStampOutOfPos01.Caption(u"捺印時にちらつく場合があります。");
    place(lblStampOutOfPos01, 540, 780, 6660, 255);
    chkSkipBuildToolbar.Caption(u"起動時にツールバーを作成しない。(&S)");
    place(chkSkipBuildToolbar, 240, 1200, 6960, 255);
    chkReadOnlyCheck.Caption(u"読み取り専用をチェックしスタンプを禁止する。(&O)");
    place(chkReadOnlyCheck, 240, 1620, 6960, 255);
    lblReadOnlyCheck.Caption(u"アプリケーションによってはチェックできない場合もあります。");
    place(lblReadOnlyCheck, 540, 1920, 6660, 255);
    chkIgnoreErrorBuildToolbar.Caption(u"ツールバー作成時のエラーを無視する。(&I)");
    place(chkIgnoreErrorBuildToolbar, 240, 2340, 6960, 255);
    cmdReBuildToolbar.Caption(u"ツールバーを再作成(&R)");
    place(cmdReBuildToolbar, 240, 2880, 3120, 375);
    cmdRemoveMenuAndToolbar.Caption(u"メニューとツールバーを削除(&D)");
    place(cmdRemoveMenuAndToolbar, 3480, 2880, 3720, 375);
}

// Gives the form the add-in object that all reading, applying and toolbar commands go through,
// until RemoveForm puts an empty pointer in its place.
void frmPropertyUser::BuildForm(CZmStamp* objZmStamp) { m_objZmStamp = ComPtr<CZmStamp>(objZmStamp); }

void frmPropertyUser::RemoveForm() { m_objZmStamp = ComPtr<CZmStamp>(); }

// The one place that changes the flag, so that Apply and Undo are enabled exactly when there are
// edits.
void frmPropertyUser::UserPropertyModify(bool value)
{
    m_bUserPropertyModify = value;
    cmdApply.Enabled(value);
    cmdUndo.Enabled(value);
}

void frmPropertyUser::Form_Load()
{
    // The adapters are asked once a load, at the first activation.
    m_adapters.clear();
    m_bAdaptersListed = false;
    Trapped(kFormLoadLocation, [&] {
        // Centres the window; the lower limit of 0 keeps its top left corner on the screen. With a
        // screen 6000 high and a window of 7000 the middle would be -500, and 0 is used.
        Move(std::max(0, (ScreenWidth() - Width()) / 2), std::max(0, (ScreenHeight() - Height()) / 2));
        // Runs even before the adapters are listed: ShowNetworkAdapter does nothing while that
        // list is empty.
        RefreshForm();
    });
}

// Activation comes again each time the window regains the focus; the flag and the item count let
// only the first one query the adapters.
void frmPropertyUser::Form_Activate()
{
    if (m_bAdaptersListed || cmbDocPropNetworkAdapter.ListCount() > 0)
        return;
    // Set before the query, so one that fails is not repeated at every later activation.
    m_bAdaptersListed = true;
    // Without the adapter query the list stays empty and the saved adapter as it was.
    Trapped(kFormActivateLocation, [&] {
        RefreshNetworkAdapters();
    });
}

// The order matters: the fetch ends by clearing the modified flag, and RefreshPage then keeps
// whatever flag it finds. Turned round, the page would show the old buffer.
void frmPropertyUser::RefreshForm()
{
    FetchUserProperty();
    RefreshPage();
}

// Reads every setting, whichever tab is shown, because the pages are later filled from the buffer
// alone.
void frmPropertyUser::FetchUserProperty()
{
    Trapped(kFetchLocation, [&] {
        CZmStampBookUser& user = AddInObject(m_objZmStamp, kSource).UserBook();
        m_buffer.StampProtectConfirm = CheckOf(user.StampProtectConfirm());
        m_buffer.StampVersionUpConfirm = CheckOf(user.StampVersionUpConfirm());
        m_buffer.StampVersionUpProtectConfirm = CheckOf(user.StampVersionUpProtectConfirm());
        m_buffer.StampInline = CheckOf(user.StampInline());
        m_buffer.StampBehindText = CheckOf(user.StampBehindText());
        m_buffer.StampHorzPosition = user.StampHorzPosition();
        m_buffer.StampVertPosition = user.StampVertPosition();
        m_buffer.StampLog = CheckOf(user.StampLog());
        m_buffer.StampLogFolderPath = user.StampLogFolderPath();
        m_buffer.StampLogFilePrefix = user.StampLogFilePrefix();
        m_buffer.StampLogFileDateFormat = user.StampLogFileDateFormat();
        m_buffer.StampLogFileExt = user.StampLogFileExt();
        m_buffer.DocPropAddInfoTypes = user.DocPropAddInfoTypes();
        m_buffer.NetworkAdapterName = user.NetworkAdapterName();
        m_buffer.NetworkAdapterMAC = user.NetworkAdapterMAC();
        m_buffer.StampActionTargetClear = CheckOf(user.StampActionTargetClear());
        m_buffer.StampActionPropertyConfirm = CheckOf(user.StampActionPropertyConfirm());
        m_buffer.IgnoreErrorBuildToolbar = CheckOf(user.IgnoreErrorBuildToolbar());
        m_buffer.SkipBuildToolbar = CheckOf(user.SkipBuildToolbar());
        m_buffer.ReadOnlyCheck = CheckOf(user.ReadOnlyCheck());
        m_buffer.StampOutOfPos01 = CheckOf(user.StampOutOfPos01());
        // Last inside the trap, so a read that fails part way leaves the flag, and with it the
        // buttons, as they were.
        UserPropertyModify(false);
    });
}

void frmPropertyUser::ApllyUserProperty()
{
    // With no edits nothing is written at all, and cmdOK_Click goes straight on to close the
    // window.
    if (!m_bUserPropertyModify)
        return;
    Trapped(kApplyLocation, [&] {
        CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
        // These settings go through the add-in object, while the additional information, the
        // adapter, the toolbar options and the read-only check are set on the user book itself.
        stamp.StampProtectConfirm(m_buffer.StampProtectConfirm.Bool());
        stamp.StampVersionUpConfirm(m_buffer.StampVersionUpConfirm.Bool());
        stamp.StampVersionUpProtectConfirm(m_buffer.StampVersionUpProtectConfirm.Bool());
        stamp.StampInline(m_buffer.StampInline.Bool());
        stamp.StampBehindText(m_buffer.StampBehindText.Bool());
        stamp.StampHorzPosition(m_buffer.StampHorzPosition);
        stamp.StampVertPosition(m_buffer.StampVertPosition);
        stamp.StampLog(m_buffer.StampLog.Bool());
        stamp.StampLogFolderPath(m_buffer.StampLogFolderPath);
        stamp.StampLogFilePrefix(m_buffer.StampLogFilePrefix);
        stamp.StampLogFileDateFormat(m_buffer.StampLogFileDateFormat);
        stamp.StampLogFileExt(m_buffer.StampLogFileExt);
        // An adapter is kept only together with the MAC address type. The buffer is emptied as
        // well as the user book, so the two agree after the write.
        if (!HasMacAddressType(m_buffer.DocPropAddInfoTypes)) {
            m_buffer.NetworkAdapterName.clear();
            m_buffer.NetworkAdapterMAC.clear();
        }
        CZmStampBookUser& user = stamp.UserBook();
        user.DocPropAddInfoTypes(m_buffer.DocPropAddInfoTypes);
        user.NetworkAdapterName(m_buffer.NetworkAdapterName);
        user.NetworkAdapterMAC(m_buffer.NetworkAdapterMAC);
        stamp.StampActionTargetClear(m_buffer.StampActionTargetClear.Bool());
        stamp.StampActionPropertyConfirm(m_buffer.StampActionPropertyConfirm.Bool());
        user.IgnoreErrorBuildToolbar(m_buffer.IgnoreErrorBuildToolbar.Bool());
        user.SkipBuildToolbar(m_buffer.SkipBuildToolbar.Bool());
        user.ReadOnlyCheck(m_buffer.ReadOnlyCheck.Bool());
        stamp.SetStampOutOfPos01(m_buffer.StampOutOfPos01.Bool());
        // Reached only when every setter above has returned. A throw skips it and the flag stays
        // set, which is how cmdOK_Click learns of a failed apply; settings written before the
        // throw stay written.
        UserPropertyModify(false);
    });
}

// Fills just the page of the selected tab, from the buffer, and leaves the modified flag as it
// found it.
void frmPropertyUser::RefreshPage()
{
    // Filling the controls runs their handlers, which mark the buffer modified.
    const bool bModify = m_bUserPropertyModify;
    try {
        CZmStampBookUser& user = AddInObject(m_objZmStamp, kSource).UserBook();
        // Three separate permissions: the additional information can be open for editing while the
        // rest of its page is not, or the other way round.
        const bool bUserOption = user.EditFlagUserOption();
        const bool bAddInfo = user.EditFlagUserOptionAddInfo();
        const bool bSmartTag = user.EditFlagSmartTag();
        switch (tabProperty.Tab()) {
        case kUserOptionTab: RefreshUserOptionPage(bUserOption, bAddInfo); break;
        case kSmartTagTab: RefreshSmartTagPage(bSmartTag); break;
        case kOtherTab: RefreshOtherPage(); break;
        default: break;
        }
    } catch (...) {
        // Restored on the way out of a failure too, or a half-filled page would leave Apply
        // enabled with nothing edited.
        UserPropertyModify(bModify);
        throw;
    }
    UserPropertyModify(bModify);
}

// Values first, enabling second: the Click handlers of the inline and log boxes set Enabled on
// their neighbours by shorter rules, and the later lines settle the result with the host's
// capabilities and the edit flags.
void frmPropertyUser::RefreshUserOptionPage(bool bUserOption, bool bAddInfo)
{
    Trapped(kUserOptionPageLocation, [&] {
        CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
        chkStampProtectConfirm.Value(BoxState(m_buffer.StampProtectConfirm));
        chkStampVersionUpConfirm.Value(BoxState(m_buffer.StampVersionUpConfirm));
        chkStampVersionUpProtectConfirm.Value(BoxState(m_buffer.StampVersionUpProtectConfirm));
        chkStampInline.Value(BoxState(m_buffer.StampInline));
        chkStampBehindText.Value(BoxState(m_buffer.StampBehindText));
        // A stored position outside the lists stops the page here (invalid property value).
        cmboxStampHorzPosition.ListIndex(m_buffer.StampHorzPosition);
        cmboxStampVertPosition.ListIndex(m_buffer.StampVertPosition);
        chkStampLog.Value(BoxState(m_buffer.StampLog));
        txtStampLogFolderPath.Text(m_buffer.StampLogFolderPath);
        txtStampLogFilePrefix.Text(m_buffer.StampLogFilePrefix);
        cmboxStampLogFileDateFormat.Text(m_buffer.StampLogFileDateFormat);
        cmboxStampLogFileExt.Text(m_buffer.StampLogFileExt);
        // Called once more after all three parts are in place, since the handlers may have made
        // the sample while only some of them were filled.
        RefreshStampLogFileName();
        // The handler of this box marks the buffer modified without comparing, so the page relies
        // on RefreshPage to put the flag back.
        chkDocPropMacAddress.Value(HasMacAddressType(m_buffer.DocPropAddInfoTypes) ? vbChecked : vbUnchecked);
        ShowNetworkAdapter();

        chkStampProtectConfirm.Enabled(HostCan(stamp, &IZmStampOpe::IsEnabledStampProtect) && bUserOption);
        chkStampVersionUpConfirm.Enabled(HostCan(stamp, &IZmStampOpe::IsEnabledStampVersionUp) && bUserOption);
        chkStampVersionUpProtectConfirm.Enabled(HostCan(stamp, &IZmStampOpe::IsEnabledStampVersionUpProtect) &&
                                                bUserOption);
        fraSecurityConfirm.Enabled(bUserOption);
        chkStampInline.Enabled(HostCan(stamp, &IZmStampOpe::IsEnabledStampInline) && bUserOption);
        // Three conditions: the host can do it, the stamp is not inline, and the options may be
        // edited. The inline test uses the buffer, so an edit not yet applied counts.
        chkStampBehindText.Enabled(HostCan(stamp, &IZmStampOpe::IsEnabledStampBehindText) &&
                                   !m_buffer.StampInline.Bool() && bUserOption);
        const bool bPosition = HostCan(stamp, &IZmStampOpe::IsEnabledStampPosition) && bUserOption;
        for (Control* c : std::initializer_list<Control*>{&lblStampHorzPosition, &cmboxStampHorzPosition,
                                                          &lblStampVertPosition, &cmboxStampVertPosition})
            c->Enabled(bPosition);
        fraStampLayout.Enabled(bUserOption);
        // The log's fields need the log switched on, but its box below needs only the edit flag;
        // otherwise a log that is off could never be switched on here.
        RefreshStampLogControls(bUserOption);
        chkStampLog.Enabled(bUserOption);
        for (Control* c : std::initializer_list<Control*>{&fraDocPropAddInfo, &chkDocPropMacAddress,
                                                          &lblDocPropNetworkAdapter, &cmbDocPropNetworkAdapter})
            c->Enabled(bAddInfo);
    });
}

void frmPropertyUser::RefreshSmartTagPage(bool bSmartTag)
{
    Trapped(kSmartTagPageLocation, [&] {
        CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
        chkStampActionTargetClear.Value(BoxState(m_buffer.StampActionTargetClear));
        chkStampActionPropertyConfirm.Value(BoxState(m_buffer.StampActionPropertyConfirm));
        // The boxes need the host's smart tag support as well as permission; the frame around them
        // follows the permission alone.
        const bool bEnabled = HostCan(stamp, &IZmStampOpe::IsEnabledbSmartTagStampAction) && bSmartTag;
        chkStampActionTargetClear.Enabled(bEnabled);
        chkStampActionPropertyConfirm.Enabled(bEnabled);
        fraStampAction.Enabled(bSmartTag);
    });
}

// Only values are set: this page depends on no edit flag and no capability of the host.
void frmPropertyUser::RefreshOtherPage()
{
    Trapped(kOtherPageLocation, [&] {
        chkIgnoreErrorBuildToolbar.Value(BoxState(m_buffer.IgnoreErrorBuildToolbar));
        chkSkipBuildToolbar.Value(BoxState(m_buffer.SkipBuildToolbar));
        chkReadOnlyCheck.Value(BoxState(m_buffer.ReadOnlyCheck));
        chkStampOutOfPos01.Value(BoxState(m_buffer.StampOutOfPos01));
    });
}

// Reads the controls, not the buffer, and today's date, so the sample is the name a log would have
// now. With the date pattern left as it is, the text shown can differ from one day to the next.
void frmPropertyUser::RefreshStampLogFileName()
{
    // A pattern that would put a folder separator into the name shows why the log cannot be
    // written, instead of a name the log would refuse at the next stamp.
    txtStampLogFileName.Text(StampLogFileSample::Of(txtStampLogFilePrefix.Text(), cmboxStampLogFileDateFormat.Text(),
                                                    cmboxStampLogFileExt.Text(),
                                                    zm::system::Clock::Current()->NowDate())
                                 .name);
}

// Handles the fields but not the log box itself, which the caller enables on its own terms. The
// sample name is left out, being locked for display anyway.
void frmPropertyUser::RefreshStampLogControls(bool bFlag)
{
    const bool bEnabled = m_buffer.StampLog.Bool() && bFlag;
    for (Control* c : std::initializer_list<Control*>{&labelStampLogFolderPath, &txtStampLogFolderPath,
                                                      &cmdStampLogFile, &labelStampLogFileName, &txtStampLogFilePrefix,
                                                      &cmboxStampLogFileDateFormat, &cmboxStampLogFileExt})
        c->Enabled(bEnabled);
}

void frmPropertyUser::RefreshNetworkAdapters()
{
    // List and m_adapters are rebuilt together, because item k of the list has to be
    // m_adapters[k]: the Click handler uses the list index to look up the name and address.
    cmbDocPropNetworkAdapter.Clear();
    m_adapters = pub_GetNetworkAdapters();
    const NetworkAdapterChoice choice =
        NetworkAdapterChoice::Of(m_adapters, m_buffer.NetworkAdapterName, m_buffer.NetworkAdapterMAC);
    for (const std::u16string& item : choice.items)
        cmbDocPropNetworkAdapter.AddItem(item);
    // A saved adapter that is not listed (down, unplugged) stays saved, without a selection.
    if (choice.selected < 0)
        return;
    // Only a new address of the saved adapter is an edit; showing the saved one is none.
    const bool bModify = m_bUserPropertyModify || choice.mac != m_buffer.NetworkAdapterMAC;
    cmbDocPropNetworkAdapter.ListIndex(choice.selected);
    UserPropertyModify(bModify);
}

// Selects the buffer's adapter without treating that as a choice by the user.
void frmPropertyUser::ShowNetworkAdapter()
{
    // Undo puts the saved adapter back into the buffer: the list shows it again, and a saved
    // adapter that is not listed stays saved, with no item selected.
    if (cmbDocPropNetworkAdapter.ListCount() == 0)
        return;
    // -1 when the saved adapter is not among the listed ones; setting that index removes the
    // selection.
    const int selected =
        NetworkAdapterChoice::Of(m_adapters, m_buffer.NetworkAdapterName, m_buffer.NetworkAdapterMAC).selected;
    if (selected == cmbDocPropNetworkAdapter.ListIndex())
        return;
    // Tells the Click handler to stand aside. Without it, selecting -1 would count as choosing
    // nothing and would wipe the saved name and address from the buffer.
    m_bShowingAdapter = true;
    try {
        cmbDocPropNetworkAdapter.ListIndex(selected);
    } catch (...) {
        // Reset on failure as well, since a flag left set would make the handler ignore every
        // later choice.
        m_bShowingAdapter = false;
        throw;
    }
    m_bShowingAdapter = false;
}

// Marks an edit only if box and buffer differ, so a box filled from the buffer changes nothing.
// TakeText and TakePosition keep the same rule.
void frmPropertyUser::TakeCheck(const CheckBox& box, CZm_Check& item)
{
    if (box.Value() == item.value())
        return;
    item.value(std::int16_t(box.Value()));
    UserPropertyModify(true);
}

// Takes its own copy of the text, so it can be moved into the buffer once the comparison has shown
// a difference.
void frmPropertyUser::TakeText(std::u16string text, std::u16string& item)
{
    if (text == item)
        return;
    item = std::move(text);
    UserPropertyModify(true);
}

void frmPropertyUser::TakePosition(const ComboBox& list, std::int16_t& item)
{
    if (list.ListIndex() == item)
        return;
    // The list index is stored directly as the position, so choosing the second item stores 1.
    item = std::int16_t(list.ListIndex());
    UserPropertyModify(true);
}

// The whole setting is replaced: the type word when ticked, nothing when cleared. The adapter
// stays in the buffer until ApllyUserProperty drops it, so clearing the box and ticking it again
// before applying keeps the same adapter.
void frmPropertyUser::TakeDocPropAddInfoTypes()
{
    m_buffer.DocPropAddInfoTypes = chkDocPropMacAddress.Value() == vbChecked ? kMacAddressType : u"";
    UserPropertyModify(true);
}

void frmPropertyUser::cmbDocPropNetworkAdapter_Click()
{
    if (m_bShowingAdapter)
        return;
    const int k = cmbDocPropNetworkAdapter.ListIndex();
    // The sign is tested before the cast, as -1 turned into an unsigned size would be a huge
    // number.
    if (k >= 0 && std::size_t(k) < m_adapters.size()) {
        m_buffer.NetworkAdapterName = m_adapters[std::size_t(k)].Name;
        m_buffer.NetworkAdapterMAC = m_adapters[std::size_t(k)].MACAddress;
    } else {
        // No valid selection means no adapter: name and address are emptied together, so that the
        // pair never mixes two adapters.
        m_buffer.NetworkAdapterName.clear();
        m_buffer.NetworkAdapterMAC.clear();
    }
    // Marks without comparing; RefreshNetworkAdapters, which also sets this handler off, puts the
    // right flag back afterwards.
    UserPropertyModify(true);
}

void frmPropertyUser::cmdStampLogFile_Click()
{
    try {
        zm::ui::CommonDialog& dialog = AddInObject(m_objZmStamp, kSource).SharedComponents().CommonDialog1();
        // Makes Cancel raise an error, which skips the lines after ShowOpen and ends in the
        // handler below. The dialog is shared, so its settings are made anew before each use.
        dialog.CancelError(true);
        dialog.Flags(kLogFileFlags);
        dialog.Filter(kLogFileFilter);
        dialog.FilterIndex(kLogFileFilterIndex);
        dialog.ShowOpen();
        const std::u16string& file = dialog.FileName();
        const std::size_t slash = file.rfind(u'\\');
        // Keeps the folder with its closing backslash: "C:\logs\a.txt" gives "C:\logs\". A name
        // without any backslash gives "\" alone. Writing the text runs the Change handler, which
        // brings the folder into the buffer.
        txtStampLogFolderPath.Text(slash == std::u16string::npos ? std::u16string(u"\\") : file.substr(0, slash + 1));
    } catch (const ComError&) {
        // Cancel ends the choice; the folder text stays as it was.
    }
}

void frmPropertyUser::cmdOK_Click()
{
    // Trapped keeps a failure from coming through as an exception, so success is read from the
    // modified flag and not from a result.
    ApllyUserProperty();
    // A failed apply keeps the window open, so the edits it did not write are not lost.
    if (m_bUserPropertyModify)
        return;
    Unload();
}

// The pointer to member lets both toolbar buttons share the same trap, each with its own location
// for a failure.
void frmPropertyUser::RunBarCommand(void (CZmStamp::*command)(), const char16_t* location)
{
    Trapped(location, [&] {
        (AddInObject(m_objZmStamp, kSource).*command)();
    });
}

void frmPropertyUser::SetStampOutOfPos01(bool value)
{
    // Buffer first, then box: the box's Click handler compares the two and finds them equal, so it
    // marks nothing itself.
    m_buffer.StampOutOfPos01 = CheckOf(value);
    chkStampOutOfPos01.Value(BoxState(m_buffer.StampOutOfPos01));
    // Only a change made while the window is open counts as an edit that Apply has to write;
    // otherwise the flag is left alone.
    if (IsVisible())
        UserPropertyModify(true);
}
