/*
 * Drives the frame of the stamp property window: the stamp selector row, the tab strip, the bottom
 * buttons and the working copy behind them. BuildForm must hand over the add-in object before the
 * form loads, because Form_Load reads the user book through it and ends in RefreshForm. From there
 * data flows from the stamp book into m_work, and from m_work into the controls of the visible
 * tab. Edits change m_work and raise m_bStampPropertyModify, which decides whether
 * ApllyStampProperty writes anything back. Stamp commands do not touch the list themselves: they
 * call the add-in object, and RefreshStamps later reads the names again.
 */
#include "dialogs/frmPropertyStamp.h"

#include "addin/CZmStamp.h"
#include "addin/commandbars/face_bitmaps.h"
#include "dialogs/add_in_object.h"
#include "dialogs/dlgNewPassword.h"
#include "dialogs/dlgNewStamp.h"
#include "dialogs/trapped_steps.h"
#include "platform/fso/native_path.h"
#include "platform/system/key_state.h"
#include "platform/system/process_launcher.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"
#include "stampbook/CZmStampType.h"
#include "stampbook/CZm_FontNames.h"
#include "stampbook/modZmStamp.h"

#include <cmath>
#include <string>

using namespace zm::forms;
using zm::ui::MsgBox;

namespace {

constexpr char16_t kCaption[] = u"スタンプ プロパティ";
constexpr char16_t kSource[] = u"frmPropertyStamp";
constexpr char16_t kBaseNoRename[] = u"基本スタンプ(*)の名前は変更できません。";
constexpr char16_t kBaseNoDelete[] = u"基本スタンプ(*)は削除できません。";
constexpr char16_t kDeleteQuestion[] = u"選択されているスタンプを削除します。";
constexpr char16_t kNewCaption[] = u"スタンプの新規作成";
constexpr char16_t kCopyCaption[] = u"スタンプのコピー";
constexpr char16_t kRenameCaption[] = u"スタンプの名前の変更";
// The desktop's opener for a text file: the date-format file opens in the user's editor.
constexpr char16_t kTextEditor[] = u"xdg-open";

// Turns a number into UTF-16 decimal text, for example 12 into "12". FetchStampProperty needs it
// because CZmStampType takes the stamp type as text while the book gives a number.
std::u16string Decimal(long n) { return zm::text::FromUtf8(std::to_string(n)); }

// Keeps a flag set while a step runs, whatever way the step ends.
class FlagSetWhile {
public:
    // The guard keeps a reference, so the flag must outlive it. The destructor writes false rather
    // than the earlier value, so two guards on the same flag must not be nested: the inner one
    // would clear it for the outer.
    explicit FlagSetWhile(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagSetWhile() { m_flag = false; }
    // A copy would clear the flag as soon as the first of the two guards ended, so copying is
    // ruled out.
    FlagSetWhile(const FlagSetWhile&) = delete;
    FlagSetWhile& operator=(const FlagSetWhile&) = delete;

private:
    bool& m_flag;
};

} // namespace

frmPropertyStamp::frmPropertyStamp() : Form(u"frmPropertyStamp")
{
    // The handlers capture this. The controls are members of the form, so the pointer stays valid
    // for as long as a control can call its handler.
    cmboxStamps.Click = [this] { cmboxStamps_Click(); };
    cmboxStamps.LostFocus = [this] { cmboxStamps_LostFocus(); };
    cmdNewStamp.Click = [this] { cmdNewStamp_Click(); };
    cmdCopyStamp.Click = [this] { cmdCopyStamp_Click(); };
    cmdRenameStamp.Click = [this] { cmdRenameStamp_Click(); };
    cmdDelStamp.Click = [this] { cmdDelStamp_Click(); };
    cmdDoStamp.Click = [this] { cmdDoStamp_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdApply.Click = [this] { cmdApply_Click(); };
    cmdUndo.Click = [this] { cmdUndo_Click(); };
    tabProperty.Click = [this] { tabProperty_Click(); };
    // Typed text and a choice from the list arrive as different events, so both lead to the same
    // step. TakeStampRotation compares with the working copy first, so a second event for the same
    // value does nothing.
    cmboxStampRotation.Change = [this] { TakeStampRotation(); };
    cmboxStampRotation.Click = [this] { TakeStampRotation(); };
    cmboxStampDate.KeyDown = [this](int& keyCode, int shift) { cmboxStampDate_KeyDown(keyCode, shift); };
    WireDesignPage();
    WireOptionPages();
}

// Defined here and not in the header because the unique_ptr members point to dialog types that are
// only forward declared there; destroying them needs the full types included above.
frmPropertyStamp::~frmPropertyStamp() = default;

void frmPropertyStamp::Design()
{
    Caption(kCaption);
    DesignFrame();
    DesignDesignPage();
    DesignSecurityPage();
    DesignOptionPage();
}

void frmPropertyStamp::DesignFrame()
{
    ClientSize(11400, 8160);
    SetBorder(BorderStyle::FixedDialog, true);
    CentreOnScreen(true);

    fraStampSelector.Move(120, 60, 11160, 630);
    Label4.Container(&fraStampSelector);
    Label4.Caption(u"スタンプ名(&S):");
    Label4.Move(120, 225, 1260, 255);
    Label4.TabIndex(0);
    cmboxStamps.Container(&fraStampSelector);
    cmboxStamps.Move(1440, 165, 3360, 330);
    cmboxStamps.TabIndex(1);
    // One row of a button table. The position in the array also sets the keyboard order, so moving
    // a row changes the tab sequence.
    struct Button {
        CommandButton* button;
        const char16_t* caption;
        int left, width;
    };
    // cmdDoStamp has no caption because its face is a picture, which RefreshStampIcon sets.
    const Button buttons[] = {{&cmdNewStamp, u"新規(&W)...", 4920, 1260},
                              {&cmdCopyStamp, u"コピー(&Y)...", 6240, 1260},
                              {&cmdRenameStamp, u"名前の変更(&R)...", 7560, 1620},
                              {&cmdDelStamp, u"削除(&D)...", 9240, 1260},
                              {&cmdDoStamp, u"", 10560, 480}};
    // The list label and list hold 0 and 1, the five buttons get 2 to 6, and tabProperty follows
    // with 7. A button added to the row would need the later index moved as well.
    int tabIndex = 2;
    for (const Button& b : buttons) {
        b.button->Container(&fraStampSelector);
        b.button->Caption(b.caption);
        b.button->Move(b.left, 142, b.width, 375);
        b.button->TabIndex(tabIndex++);
    }

    tabProperty.AddTab(u"デザイン");
    tabProperty.AddTab(u"セキュリティ");
    tabProperty.AddTab(u"スタンプ オプション");
    tabProperty.Move(120, 780, 11160, 6780);
    tabProperty.TabIndex(7);

    const Button bottom[] = {{&cmdOK, u"OK", 6300, 1200},
                             {&cmdCancel, u"キャンセル", 7560, 1200},
                             {&cmdApply, u"更新(&A)", 8820, 1200},
                             {&cmdUndo, u"元に戻す(&U)", 10080, 1200}};
    // The bottom buttons get 500 to 503, far above the frame's other indexes, so controls numbered
    // from 8 to 499 come before them in the keyboard order.
    tabIndex = 500;
    for (const Button& b : bottom) {
        b.button->Caption(b.caption);
        b.button->Move(b.left, 7680, b.width, 375);
        b.button->TabIndex(tabIndex++);
    }
    labelStampTrustID.Move(120, 7740, 6000, 255);
    labelStampTrustID.Visible(false);
    labelStampTrustID.TabIndex(510);
}

// The pointer is stored before the trapped step, so the form keeps the add-in object even if
// reading one of the three names fails.
void frmPropertyStamp::BuildForm(CZmStamp* objZmStamp)
{
    m_objZmStamp = ComPtr<CZmStamp>(objZmStamp);
    Trapped(u"frmPropertyStamp.BuildForm", [&] {
        CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
        m_strUserName = stamp.UserName();
        m_strComputerName = stamp.ComputerName();
        m_strDomainName = stamp.DomainName();
    });
}

// Only the add-in pointer is dropped; the working copy and the cached names keep their last
// values.
void frmPropertyStamp::RemoveForm() { m_objZmStamp = ComPtr<CZmStamp>(); }

// Creates the dialog on first use and then returns the same one. Form_Load gives it the add-in
// object, which has to happen before AskStampName shows it.
dlgNewStamp& frmPropertyStamp::NewStampDialog()
{
    if (!m_dlgNewStamp)
        m_dlgNewStamp = std::make_unique<dlgNewStamp>();
    return *m_dlgNewStamp;
}

// Fills the lists and slider ranges first and calls RefreshForm last, because the refresh selects
// from those lists and shows values on those sliders.
void frmPropertyStamp::Form_Load()
{
    Trapped(u"frmPropertyStamp.Form_Load", [&] {
        NewStampDialog().BuildForm(m_objZmStamp.Get());
        // If this flag were still set, RefreshStamps would skip filling the stamp list.
        m_bSelectingStamp = false;
        // Every face name goes into all seven font lists. The pointers need no check since
        // kFontIndexes holds just the indexes that have a control.
        for (std::int16_t i = 0; i < g_objFontNames.Count(); ++i) {
            const std::u16string face = g_objFontNames.Item(i)->FaceName();
            for (int index : kFontIndexes)
                cmboxFontNames(index)->AddItem(face);
        }
        // 60 and 50 are slider steps, not lengths. The full range stands for the design size of
        // imgStamp, which is measured just below.
        sldWidth.Range(0, 60);
        sldWidth.Value(60);
        sldHeight.Range(0, 50);
        sldHeight.Value(50);
        // Converts form units to 1/100 mm at 0.567 units each: a width of 1134 gives 2000, which
        // is 20 mm. It must be measured before RefreshForm, because SizeStampImage later changes
        // the size of the control.
        m_nImageBoxWidth = static_cast<std::int16_t>(std::nearbyint(imgStamp.Width() / 0.567));
        m_nImageBoxHeight = static_cast<std::int16_t>(std::nearbyint(imgStamp.Height() / 0.567));
        sldFrameWidth.Range(0, 50);
        sldFrameWidth.Value(5);
        Move((ScreenWidth() - Width()) / 2, (ScreenHeight() - Height()) / 2);
        const std::u16string path = AddInObject(m_objZmStamp, kSource).UserBook().DateFormatFilePath();
        // Both lists come from the same file. They are loaded before RefreshForm because
        // FetchStampProperty takes item 0 of cmboxNowParamFormat as its starting choice.
        LoadDateFormatFile(cmboxStampDate, path);
        LoadDateFormatFile(cmboxNowParamFormat, path);
        RefreshForm();
    });
}

void frmPropertyStamp::Form_Activate()
{
    if (m_bPreviewStale)
        PreviewStamp();
    pub_BringFormToFront(*this);
}

void frmPropertyStamp::Form_Unload(int&)
{
    // Whatever was left unapplied is abandoned with the window: an apply that comes before
    // the next showing (a stamp chosen on the toolbar) must not write it.
    m_bStampPropertyModify = false;
    // Both dialogs are created on demand, so either pointer may be null. No error leaves this
    // handler, so a dialog that fails to unload does not stop the window from closing.
    try {
        if (m_dlgNewStamp) {
            m_dlgNewStamp->RemoveForm();
            m_dlgNewStamp->Unload();
        }
        if (m_dlgNewPassword)
            m_dlgNewPassword->Unload();
    } catch (...) {
    }
}

// Changes the flag and both buttons together. Setting m_bStampPropertyModify directly leaves Apply
// and Undo as they were, which suits only a window that is closing.
void frmPropertyStamp::StampPropertyModify(bool value)
{
    m_bStampPropertyModify = value;
    cmdApply.Enabled(value);
    cmdUndo.Enabled(value);
}

// Reads the selected stamp's settings from the book, overwriting whatever was edited in the
// working copy. It does not load the tab's controls, so RefreshPage has to follow.
void frmPropertyStamp::FetchStampProperty()
{
    Trapped(u"frmPropertyStamp.FetchStampProperty", [&] {
        CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
        CZmStampBook& book = stamp.StampBook();
        CZmStampType type;
        // The book keeps one combined type number; CZmStampType splits it into the three shown or
        // hidden states. ApllyStampProperty does the reverse with PrepareStampType.
        type.StampType(Decimal(book.StampType()));
        m_work.StampCaption.Bool(type.IsStampCaption());
        m_work.StampDate.Bool(type.IsStampDate());
        m_work.StampName.Bool(type.IsStampName());

        m_work.StampCaptionText.Text(book.StampCaptionText());
        m_work.StampDateText = book.StampDateText();
        m_work.StampNameText.Text(book.StampNameText());

        m_work.StampCaptionFontAutoSize.Bool(book.StampCaptionFontAutoSize());
        m_work.StampDateFontAutoSize.Bool(book.StampDateFontAutoSize());
        m_work.StampNameFontAutoSize.Bool(book.StampNameFontAutoSize());
        for (std::int16_t n = 0; n < 3; ++n)
            m_work.StampCaptionFonts[n].Font(book.StampCaptionFonts(n));
        m_work.StampDateFont.Font(book.StampDateFont());
        for (std::int16_t n = 0; n < 3; ++n)
            m_work.StampNameFonts[n].Font(book.StampNameFonts(n));

        m_work.StampWidth = book.StampWidth();
        m_work.StampHeight = book.StampHeight();
        m_work.StampColor.Color(book.StampColor());
        m_work.UserCertifyIcon.Bool(book.UserCertifyIcon());

        // These two lists are not stamp settings. Each fetch puts them back to a starting choice,
        // whatever the user had picked.
        cmboxQuoteItem.Text(u"#user");
        cmboxNowParamFormat.Text(cmboxNowParamFormat.List(0));

        m_work.FrameShape = book.FrameShape();
        m_work.FrameWidth = book.FrameWidth();
        m_work.StampPicture.Bool(book.StampPicture());
        m_work.StampPictureFile = book.StampPictureFile();
        // A fetch also changes the user book here: the stamp's picture file is added to its list
        // of picture files.
        stamp.UserBook().StampPictureFiles().AddItem(m_work.StampPictureFile);

        m_work.StampProtect.Bool(book.StampProtect());
        m_work.StampProtectPassword = book.StampProtectPassword();
        // The book has no separate setting for this box. Its state is worked out from the
        // password: on when there is one, off when it is empty.
        m_work.StampProtectPasswordCheck.Bool(!m_work.StampProtectPassword.empty());
        m_work.StampProtectRowLock.Bool(book.StampProtectRowLock());
        m_work.StampVersionUp.Bool(book.StampVersionUp());
        m_work.StampVersionUpComment = book.StampVersionUpComment();
        m_work.StampVersionUpProtect.Bool(book.StampVersionUpProtect());
        m_work.StampVersionUpProtectPassword = book.StampVersionUpProtectPassword();
        m_work.StampVersionUpProtectPasswordCheck.Bool(!m_work.StampVersionUpProtectPassword.empty());
        m_work.StampApproval.Bool(book.StampApproval());
        m_work.StampApprovalKey = book.StampApprovalKey();
        m_work.StampImageFormat = book.StampImageFormat();

        m_work.AttachNote.Bool(book.AttachNote());
        m_work.AttachNoteGroupName = book.AttachNoteGroupName();
        m_work.AttachNotePersonalName = book.AttachNotePersonalName();
        m_work.AttachNoteMemo.Text(book.AttachNoteMemo());
        m_work.AttachNoteFont.Font(book.AttachNoteFont());
        m_work.AttachNoteColor.Color(book.AttachNoteColor());
        m_work.StampRotation = book.StampRotation();
        // A non-empty ID makes HasTrustID true, which turns off copying, deleting and renaming and
        // blocks a rename through the list's text.
        m_work.StampTrustID = book.StampTrustID();
        labelStampTrustID.Caption(m_work.StampTrustID);

        // Cleared last, so a read that fails part-way does not mark the copy as unedited.
        StampPropertyModify(false);
    });
}

// Does nothing when there are no edits, so callers may call it freely. The edited flag is cleared
// only after the last save, so callers can tell a failed apply by the flag still being set.
void frmPropertyStamp::ApllyStampProperty()
{
    if (!m_bStampPropertyModify)
        return;
    Trapped(u"frmPropertyStamp.ApllyStampProperty", [&] {
        CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
        CZmStampType type;
        // Joins the three states into one type. StampType returns it in a form that Variant
        // converts to the number the add-in object expects.
        type.PrepareStampType(m_work.StampCaption.Bool(), m_work.StampDate.Bool(), m_work.StampName.Bool());
        stamp.StampType(Variant(type.StampType()).ToInt32());

        stamp.StampCaptionText(m_work.StampCaptionText.Text());
        stamp.StampDateText(m_work.StampDateText);
        stamp.StampNameText(m_work.StampNameText.Text());

        stamp.StampCaptionFontAutoSize(m_work.StampCaptionFontAutoSize.Bool());
        stamp.StampDateFontAutoSize(m_work.StampDateFontAutoSize.Bool());
        stamp.StampNameFontAutoSize(m_work.StampNameFontAutoSize.Bool());

        for (std::int16_t n = 0; n < 3; ++n)
            stamp.StampCaptionFonts(n, m_work.StampCaptionFonts[n].Font());
        stamp.StampDateFont(m_work.StampDateFont.Font());
        for (std::int16_t n = 0; n < 3; ++n)
            stamp.StampNameFonts(n, m_work.StampNameFonts[n].Font());

        stamp.StampWidth(m_work.StampWidth);
        stamp.StampHeight(m_work.StampHeight);
        stamp.StampColor(m_work.StampColor.Color());
        stamp.UserCertifyIcon(m_work.UserCertifyIcon.Bool());
        stamp.FrameShape(m_work.FrameShape);
        stamp.FrameWidth(m_work.FrameWidth);
        stamp.StampPicture(m_work.StampPicture.Bool());
        stamp.StampPictureFile(m_work.StampPictureFile);

        stamp.StampProtect(m_work.StampProtect.Bool());
        // The states of the two password boxes are not written, since the next fetch derives them
        // from the passwords.
        stamp.StampProtectPassword(m_work.StampProtectPassword);
        stamp.StampProtectRowLock(m_work.StampProtectRowLock.Bool());
        stamp.StampVersionUp(m_work.StampVersionUp.Bool());
        stamp.StampVersionUpComment(m_work.StampVersionUpComment);
        stamp.StampVersionUpProtect(m_work.StampVersionUpProtect.Bool());
        stamp.StampVersionUpProtectPassword(m_work.StampVersionUpProtectPassword);
        stamp.StampApproval(m_work.StampApproval.Bool());
        stamp.StampApprovalKey(m_work.StampApprovalKey);
        stamp.StampImageFormat(m_work.StampImageFormat);

        stamp.AttachNote(m_work.AttachNote.Bool());
        stamp.AttachNoteGroupName(m_work.AttachNoteGroupName);
        stamp.AttachNotePersonalName(m_work.AttachNotePersonalName);
        stamp.AttachNoteMemo(m_work.AttachNoteMemo.Text());
        stamp.AttachNoteFont(m_work.AttachNoteFont.Font());
        stamp.AttachNoteColor(m_work.AttachNoteColor.Color());
        stamp.StampRotation(m_work.StampRotation);

        // The saves come after all the setters, so that what is stored holds the whole working
        // copy and not a mix of old and new settings.
        stamp.SaveUserData();
        stamp.SaveStampIndex();
        stamp.SaveStampData();
        StampPropertyModify(false);
    });
}

// Reads the base and current names every time, since IsBaseStampSelected compares them, and
// rebuilds the list only when no selection is running.
void frmPropertyStamp::RefreshStamps()
{
    Trapped(u"frmPropertyStamp.RefreshStamps", [&] {
        CZmStampBook& book = AddInObject(m_objZmStamp, kSource).StampBook();
        CZmStampNames& names = book.StampNames();
        m_strBaseStampName = names.BaseStampName();
        m_strCurrentStampName = book.SelectStamp();
        // cmboxStamps_Click holds this flag during SelectStamp. A refresh arriving in that time
        // updates the names but does not clear the list the user is clicking in. The return leaves
        // only the lambda.
        if (m_bSelectingStamp)
            return;
        cmboxStamps.Clear();
        // The base stamp is added apart from the named ones and comes first, so a Count of 2 gives
        // three entries.
        cmboxStamps.AddItem(m_strBaseStampName);
        for (long i = 0; i < names.Count(); ++i)
            cmboxStamps.AddItem(names.Item(i)->LabelName());
        cmboxStamps.Text(m_strCurrentStampName);
    });
}

// Loading controls can run their change handlers, which mark the copy as edited. The flag is
// therefore saved at the start and put back at the end, so showing a tab neither invents an edit
// nor loses one.
void frmPropertyStamp::RefreshPage()
{
    const bool modified = m_bStampPropertyModify;
    CZmStampBookUser& user = AddInObject(m_objZmStamp, kSource).UserBook();
    const bool security = user.EditFlagSecurety();
    const bool option = user.EditFlagStampOption();
    const bool name = user.EditFlagStampName();
    const bool selector = user.EditFlagStampNameSelector();
    const bool button = user.EditFlagTBStampButton();
    // Only the visible tab is loaded. The others get their values when tabProperty_Click calls
    // this method again, so a change to m_work does not show on them before that.
    switch (tabProperty.Tab()) {
    case 0: RefreshStampDesignPage(); break;
    case 1: RefreshStampSecurityPage(security); break;
    case 2: RefreshStampOptionPage(option); break;
    default: break;
    }
    RefreshStampNameControls(name, selector, button);
    StampPropertyModify(modified);
}

// Copy, delete and rename need both the user's permission and a stamp without a trust ID. With an
// ID and the name permission, those three are off while New stays on, and the stamp button then
// depends on its own flag.
void frmPropertyStamp::RefreshStampNameControls(bool bEditFlagStampName, bool bEditFlagStampNameSelector,
                                                bool bEditFlagTBStampButton)
{
    const bool free = !HasTrustID() && bEditFlagStampName;
    cmdCopyStamp.Enabled(free);
    cmdDelStamp.Enabled(free);
    cmdRenameStamp.Enabled(free);
    Label4.Enabled(bEditFlagStampNameSelector);
    cmboxStamps.Enabled(bEditFlagStampNameSelector);
    cmdDoStamp.Enabled(bEditFlagStampName && bEditFlagTBStampButton);
    cmdNewStamp.Enabled(bEditFlagStampName);
    // The frame contains both the list and the buttons, so it is disabled only when neither may be
    // used.
    fraStampSelector.Enabled(bEditFlagStampName || bEditFlagStampNameSelector);
}

// The order matters: RefreshPage shows the working copy and checks its trust ID, so the fetch must
// come first. Unapplied edits are lost, which is exactly what cmdUndo relies on.
void frmPropertyStamp::RefreshForm()
{
    RefreshStamps();
    RefreshStampIcon();
    FetchStampProperty();
    RefreshPage();
}

void frmPropertyStamp::RefreshStampIcon()
{
    try {
        const auto face = FaceBitmap(AddInObject(m_objZmStamp, kSource).StampPictureID());
        // An ID without a bitmap gives an empty range, and the picture is then left unchanged.
        if (!face.empty())
            cmdDoStamp.Picture(PictureBytes(face.begin(), face.end()));
    } catch (...) {
        // The button keeps the face it has.
    }
}

// Passes the choice on without setting m_strCurrentStampName, which RefreshStamps takes from the
// book.
void frmPropertyStamp::cmboxStamps_Click()
{
    FlagSetWhile selecting(m_bSelectingStamp);
    AddInObject(m_objZmStamp, kSource).SelectStamp(cmboxStamps.Text());
}

// Treats text typed over the selected name as a rename. Unchanged text does nothing, and a name
// that passes the checks goes to RenameStamp.
void frmPropertyStamp::cmboxStamps_LostFocus()
{
    const std::u16string text = cmboxStamps.Text();
    // The base stamp keeps its name: the text is put back and the focus returns to the list.
    if (IsBaseStampSelected() && text != m_strBaseStampName) {
        MsgBox(kBaseNoRename, zm::ui::vbCritical, kZmStampTitle);
        cmboxStamps.Text(m_strBaseStampName);
        cmboxStamps.SetFocus();
        return;
    }
    if (text == m_strCurrentStampName)
        return;
    CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
    // Unlike the base stamp case, the typed text stays in place so the user can correct it.
    if (!stamp.IsStampName(text) || HasTrustID()) {
        cmboxStamps.SetFocus();
        return;
    }
    stamp.RenameStamp(text);
}

// The name goes in as the prefilled text and comes out as the answer. After a cancel it is left
// unchanged.
bool frmPropertyStamp::AskStampName(const std::u16string& caption, std::u16string& name)
{
    dlgNewStamp& dlg = NewStampDialog();
    dlg.Caption(caption);
    dlg.m_strNewStampName(name);
    // A modal Show returns only when the dialog has closed, so m_bOK and the name may be read
    // straight after it.
    dlg.Show(vbModal);
    if (!dlg.m_bOK())
        return false;
    name = dlg.m_strNewStampName();
    return true;
}

void frmPropertyStamp::cmdNewStamp_Click()
{
    std::u16string name;
    if (AskStampName(kNewCaption, name))
        AddInObject(m_objZmStamp, kSource).NewStamp(name);
}

void frmPropertyStamp::cmdCopyStamp_Click()
{
    // A copy of the base stamp starts with an empty name; for another stamp its own name is
    // offered for editing.
    std::u16string name = IsBaseStampSelected() ? std::u16string() : m_strCurrentStampName;
    if (AskStampName(kCopyCaption, name))
        AddInObject(m_objZmStamp, kSource).CopyStamp(name);
}

void frmPropertyStamp::cmdRenameStamp_Click()
{
    // RefreshStampNameControls does not consider the base stamp, so the button can be enabled for
    // it and the refusal has to be made here.
    if (IsBaseStampSelected()) {
        MsgBox(kBaseNoRename, zm::ui::vbCritical, kZmStampTitle);
        return;
    }
    std::u16string name = m_strCurrentStampName;
    if (AskStampName(kRenameCaption, name))
        AddInObject(m_objZmStamp, kSource).RenameStamp(name);
}

void frmPropertyStamp::cmdDelStamp_Click()
{
    // As with renaming, the delete button may be enabled for the base stamp, so it is refused
    // before the question is asked.
    if (IsBaseStampSelected()) {
        MsgBox(kBaseNoDelete, zm::ui::vbCritical, kZmStampTitle);
        return;
    }
    if (MsgBox(kDeleteQuestion, zm::ui::vbQuestion | zm::ui::vbOKCancel, kZmStampTitle) != zm::ui::MsgBoxResult::OK)
        return;
    // The selected stamp by its name: the list's text may hold an unfinished edit.
    AddInObject(m_objZmStamp, kSource).RemoveStamp(m_strCurrentStampName);
}

// Pending edits are applied first, so that Stamp works with the settings the user has just made.
void frmPropertyStamp::cmdDoStamp_Click()
{
    ApllyStampProperty();
    AddInObject(m_objZmStamp, kSource).Stamp();
}

void frmPropertyStamp::cmdOK_Click()
{
    ApllyStampProperty();
    // An apply that failed keeps the window open with the edits, so that none is lost.
    if (!m_bStampPropertyModify)
        Unload();
}

// Nothing is restored here: Form_Unload drops the edited mark, and the next load fetches the stamp
// again.
void frmPropertyStamp::cmdCancel_Click() { Unload(); }

void frmPropertyStamp::cmdApply_Click() { ApllyStampProperty(); }

void frmPropertyStamp::cmdUndo_Click() { RefreshForm(); }

void frmPropertyStamp::tabProperty_Click() { RefreshPage(); }

void frmPropertyStamp::TakeStampRotation()
{
    try {
        // As the automation runtime converts text to an Integer: a half goes to the even
        // neighbour; no number, or one out of range, counts as 0.
        Variant rotation;
        // Stays 0 when the conversion fails. "2.5" gives 2, "3.5" gives 4, while "abc" and "40000"
        // give 0. There is no limit to one full turn, so "400" is kept as 400.
        std::int16_t n = 0;
        if (SUCCEEDED(Variant(cmboxStampRotation.Text()).ChangeType(VT_I2, rotation)))
            n = rotation.iVal();
        // Without this comparison, merely showing the current value would count as an edit.
        if (n != m_work.StampRotation) {
            m_work.StampRotation = n;
            StampPropertyModify(true);
        }
    } catch (...) {
    }
}

void frmPropertyStamp::cmboxStampDate_KeyDown(int& keyCode, int shift)
{
    // All three keys must be held. With Ctrl and Alt alone the masked value is 6, not 7, and the
    // key press is left to its normal use.
    constexpr int kAllHeld = vbAltMask | vbCtrlMask | vbShiftMask;
    if ((shift & kAllHeld) != kAllHeld)
        return;
    try {
        const std::u16string path = AddInObject(m_objZmStamp, kSource).UserBook().DateFormatFilePath();
        const auto keys = zm::system::KeyState::Current();
        // The key counts if it caused the event or is held down at the moment, so another key's
        // event also works while Tab is held. Tab is tested first and wins when Enter is down too.
        if (keyCode == vbKeyTab || keys->IsDown(zm::system::Key::Tab)) {
            zm::system::ProcessLauncher::Current()->Start({kTextEditor, zm::text::FromUtf8(zm::fso::NativePath(path))});
        } else if (keyCode == vbKeyReturn || keys->IsDown(zm::system::Key::Enter)) {
            // Picks up changes made in the editor without reopening the window. Both lists are
            // reloaded so that they keep offering the same formats.
            LoadDateFormatFile(cmboxStampDate, path);
            LoadDateFormatFile(cmboxNowParamFormat, path);
        }
    } catch (...) {
    }
}
