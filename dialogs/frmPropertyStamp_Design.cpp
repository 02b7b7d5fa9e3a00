// Tab 0 "デザイン" of the stamp property window and its live preview: every edit goes into the
// working copy, marks it modified and redraws the preview through the shared form's engine.
#include "dialogs/frmPropertyStamp.h"

#include "addin/CZmStamp.h"
#include "dialogs/add_in_object.h"
#include "dialogs/trapped_steps.h"
#include "stampbook/CZmStampDateList.h"
#include "stampbook/CZmStampType.h"
#include "stampbook/certify_icon_images.h"
#include "stampbook/modZmStamp.h"

#include "platform/com/com_error.h"
#include "platform/com/variant.h"
#include "platform/fso/native_path.h"
#include "platform/fso/whole_file_reader.h"
#include "platform/ole/ole_errors.h"
#include "platform/ole/std_picture.h"
#include "platform/ole/var_format.h"
#include "platform/system/clock.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace zm::forms;

namespace {

constexpr char16_t kSource[] = u"frmPropertyStamp";
constexpr char16_t kDesignPageLocation[] = u"frmPropertyStamp.RefreshStampDesignPage";
constexpr char16_t kPreviewLocation[] = u"frmPropertyStamp.PreviewStamp";
constexpr char16_t kColorLocation[] = u"frmPropertyStamp.RefreshStampColor";
constexpr char16_t kPictureFilesLocation[] = u"frmPropertyStamp.RefreshStampPictureFiles";
constexpr char16_t kPreviewFileName[] = u"@ZmStamp.Preview.BMP";
constexpr char16_t kNoEngine[] = u"The preview cannot be drawn: the add-in's shared stamp engine is gone. "
                                  u"Close the window and connect the add-in again.";
// Raised by PreviewStamp when the shared components return no engine, so the failure carries the
// readable text in kNoEngine instead of surfacing as a null call.
constexpr HRESULT kErrObjectMissing = MakeHresult(0x80040097u);

// These strings do three jobs: they are the entries of cmboxQuoteItem, the keys that
// RefreshQuoteView and cmboxQuoteItem_Click compare its text with, and the tokens put into the
// stamp's texts. Changing one therefore changes what newly added tokens look like inside a stamp.
constexpr char16_t kQuoteUser[] = u"#user";
constexpr char16_t kQuoteName[] = u"#name";
constexpr char16_t kQuotePc[] = u"#pc";
constexpr char16_t kQuoteDomain[] = u"#domain";
constexpr char16_t kQuoteNow[] = u"#now";

constexpr unsigned kPictureDialogFlags = 0x804;   // path must exist, read-only box hidden
constexpr char16_t kPictureFilter[] = u"すべてのファイル (*.*)|*.*|"
                                      u"ピクチャ ファイル (*.bmp; *.wmf; *.ico)|*.bmp; *.wmf; *.ico|";
// Dialog filters count from 1, so 2 preselects the picture files and leaves "all files" as the
// other choice.
constexpr int kPictureFilterIndex = 2;

// 1/100 mm in twips; the image box's design size in twips.
constexpr double kTwipsPerHundredthMm = 0.567;
// At 0.567 twips per 1/100 mm the box holds 3405 / 0.567 = about 6005 across and 2835 / 0.567 =
// 5000 down, that is about 60 x 50 mm. Twips() cuts anything larger to these limits.
constexpr int kImageBoxWidthTwips = 3405;
constexpr int kImageBoxHeightTwips = 2835;
// Stored frame widths are in 1/100 mm, so slider position 5 is stored as 50, which is 0.5 mm. The
// load step in RefreshStampDesignPage goes the other way with a factor of 0.1; the two must be
// changed together.
constexpr int kFrameWidthStep = 10;   // the frame slider counts 0.1 mm
// The preview is a small BMP; anything near this is not one the control wrote.
constexpr std::size_t kMaxPreviewBytes = 64u << 20;

const std::u16string kFontSizes[] = {u"6",  u"8",  u"9",  u"10", u"11", u"12", u"14", u"16", u"18",
                                     u"20", u"22", u"24", u"26", u"28", u"36", u"48", u"72"};
const std::u16string kQuoteItems[] = {kQuoteUser, kQuoteName, kQuotePc, kQuoteDomain, kQuoteNow};
// The order is part of the stored data: the list index is saved as FrameShape and later cast to
// ImpreskFrame for the engine. Reordering or inserting an entry would give existing stamps another
// frame.
const std::u16string kFrameShapes[] = {u"枠なし", u"丸型", u"角丸", u"矩形"};
const std::u16string kColorValues[] = {u"0", u"64", u"128", u"192", u"255"};

// The nearest integer, a half going to the even neighbour (the automation runtime's rounding).
long RoundHalfEven(double v)
{
    // 2.5 becomes 2 and 3.5 becomes 4. std::round would give 3 for the first, and sizes computed
    // here would then differ from those of the automation runtime.
    const double r = std::nearbyint(v);   // the default rounding mode rounds halves to even
    // Infinity and NaN, as a division by zero yields, become 0. Finite values are clamped before
    // the cast, because converting a double that does not fit the integer type is undefined
    // behaviour.
    return std::isfinite(r) ? static_cast<long>(std::clamp(r, -2147483648.0, 2147483647.0)) : 0;
}

// A slider position for a stored value, kept inside the slider: a stored value beyond its
// scale shows at the end rather than failing the page.
int SliderPosition(double value, const Slider& slider)
{
    // std::clamp needs Min() <= Max(). The result is only a position to show; the stored value is
    // not touched by it.
    return static_cast<int>(std::clamp<long>(RoundHalfEven(value), slider.Min(), slider.Max()));
}

// A text read as an Integer: decimals to the nearest, anything else 0.
std::int16_t IntegerOrZero(const std::u16string& text)
{
    Variant out;
    // The conversion also fails for a number too large for 16 bits, so "40000" gives 0 just as
    // "abc" does, while "300" comes through as 300 and is left for the caller to limit.
    if (FAILED(Variant(text).ChangeType(VT_I2, out)))
        return 0;
    return out.iVal();
}

// Converts a stored length to twips for the image box: 3000 (30 mm) gives 1701. Negative lengths
// give 0, and lengths beyond the design size stop there, so the preview never runs over the
// sliders next to it.
int Twips(std::int16_t hundredthsMm, int designTwips)
{
    return static_cast<int>(std::clamp<long>(RoundHalfEven(hundredthsMm * kTwipsPerHundredthMm), 0, designTwips));
}

std::u16string FaceOf(const CZm_Font& font)
{
    BSTR name;
    ThrowIfFailed(font.Font()->get_Name(&name), kSource);
    return name;
}

// CY is a 64-bit integer scaled by 10,000, so a size of 10.5 is held as 105000. That lets
// cmboxFontSizes_Click compare sizes exactly, without floating-point tolerance.
CY SizeOf(const CZm_Font& font)
{
    CY size{};
    ThrowIfFailed(font.Font()->get_Size(&size), kSource);
    return size;
}

// 10.5 as "10.5", 9 as "9".
std::u16string FontSizeText(const CZm_Font& font) { return Variant(SizeOf(font)).ToString(); }

int CheckValue(const CZm_Check& check) { return check.Bool() ? vbChecked : vbUnchecked; }

PictureBytes IconPicture(int id)
{
    auto image = CertifyIconImage(id, 16);
    return PictureBytes(image.begin(), image.end());
}

} // namespace

// The hundreds digit of an index picks the element (1 caption, 2 date, 3 name) and the last digit
// the font within it; the date has just one. Other indexes give null, and the callers here
// dereference without a check, so they must pass one of these seven. The size, button and
// StampFontOfIndex lookups share the scheme.
ComboBox* frmPropertyStamp::cmboxFontNames(int index)
{
    switch (index) {
    case 100: return &cmboxFontNames100;
    case 101: return &cmboxFontNames101;
    case 102: return &cmboxFontNames102;
    case 200: return &cmboxFontNames200;
    case 300: return &cmboxFontNames300;
    case 301: return &cmboxFontNames301;
    case 302: return &cmboxFontNames302;
    default: return nullptr;
    }
}

ComboBox* frmPropertyStamp::cmboxFontSizes(int index)
{
    switch (index) {
    case 100: return &cmboxFontSizes100;
    case 101: return &cmboxFontSizes101;
    case 102: return &cmboxFontSizes102;
    case 200: return &cmboxFontSizes200;
    case 300: return &cmboxFontSizes300;
    case 301: return &cmboxFontSizes301;
    case 302: return &cmboxFontSizes302;
    default: return nullptr;
    }
}

CommandButton* frmPropertyStamp::cmdFont(int index)
{
    switch (index) {
    case 100: return &cmdFont100;
    case 101: return &cmdFont101;
    case 102: return &cmdFont102;
    case 200: return &cmdFont200;
    case 300: return &cmdFont300;
    case 301: return &cmdFont301;
    case 302: return &cmdFont302;
    default: return nullptr;
    }
}

// Index 0 is red, 1 green and 2 blue. The loops that split and pack the stamp colour depend on
// this order.
ComboBox* frmPropertyStamp::cmboxStampColorValue(int index)
{
    switch (index) {
    case 0: return &cmboxStampColorValue0;
    case 1: return &cmboxStampColorValue1;
    case 2: return &cmboxStampColorValue2;
    default: return nullptr;
    }
}

// Tab 0 inside tabProperty; the pages' room runs from (120, 420) to (11040, 6660). Left the
// texts and fonts over the system-data tool, right the preview with its size sliders over
// frame, colour and picture.
void frmPropertyStamp::DesignDesignPage()
{
    int tab = 100;   // tab 0's controls follow the frame's in tab order
    // Controls placed directly on tabProperty are tied to tab 0; those inside a frame pass -1,
    // since they follow their frame. Each call takes the next tab index, so the order of the
    // place() calls is the keyboard order, and moving a call moves the control in it.
    auto place = [&](Control& c, Control* container, int left, int top, int width, int height) {
        c.Container(container, container == &tabProperty ? 0 : -1);
        c.Move(left, top, width, height);
        c.TabIndex(tab++);
    };

    // The text and font group: per element its box, its auto-size box, its text and fonts.
    place(fraStampText, &tabProperty, 120, 420, 6240, 3960);
    // Holds references to the form's own controls, not copies, so that one loop can lay out all
    // three elements. firstFont is the first index in the font lookups and fonts tells how many
    // follow it.
    struct Element {
        CheckBox& shown;
        const char16_t* caption;
        CheckBox& autoSize;
        Control& text;
        int firstFont, fonts, textHeight;
    };
    const Element elements[] = {
        {chkStampCaption, u"キャプション(&C)", chkStampCaptionFontAutoSize, txtStampCaption, 100, 3, 1050},
        {chkStampDate, u"日付(&D)", chkStampDateFontAutoSize, cmboxStampDate, 200, 1, 315},
        {chkStampName, u"名前(&N)", chkStampNameFontAutoSize, txtStampName, 300, 3, 1050},
    };
    // Running vertical position inside the frame. The caption's check boxes sit at 240 and its
    // text at 540; the date starts at 540 + 1050 + 150 = 1740 and the name at 2505. The name's
    // text ends at 3855, just inside the frame's height of 3960, so a taller row needs a taller
    // frame.
    int top = 240;
    for (const Element& e : elements) {
        e.shown.Caption(e.caption);
        place(e.shown, &fraStampText, 120, top, 2400, 270);
        e.autoSize.Caption(u"自動サイズ");
        place(e.autoSize, &fraStampText, 2640, top, 1500, 270);
        top += 300;
        place(e.text, &fraStampText, 120, top, 2400, e.textHeight);
        for (int k = 0; k < e.fonts; ++k) {
            const int index = e.firstFont + k;
            const int row = top + k * 360;
            place(*cmboxFontNames(index), &fraStampText, 2640, row, 2280, 315);
            place(*cmboxFontSizes(index), &fraStampText, 4980, row, 720, 315);
            cmdFont(index)->Caption(u"...");
            place(*cmdFont(index), &fraStampText, 5760, row, 360, 315);
            for (const std::u16string& size : kFontSizes)
                cmboxFontSizes(index)->AddItem(size);
        }
        // An element is as high as the taller of its text box and its font rows. Rows are 360
        // apart but 315 high, so the 45 of gap after the last row is taken off: three rows need
        // 1035, less than the 1050 of the text box.
        top += std::max(e.textHeight, e.fonts * 360 - 45) + 150;
    }
    txtStampCaption.MultiLine(true);
    txtStampName.MultiLine(true);

    // The system-data tool.
    fraQuoteItem.Caption(u"システムデータの引用");
    place(fraQuoteItem, &tabProperty, 120, 4500, 6240, 1980);
    place(cmboxQuoteItem, &fraQuoteItem, 120, 300, 1200, 315);
    for (const std::u16string& item : kQuoteItems)
        cmboxQuoteItem.AddItem(item);
    place(cmboxNowParamFormat, &fraQuoteItem, 1440, 300, 2880, 315);
    cmdAddQuoteItemCaption.Caption(u"↑キャプション");
    place(cmdAddQuoteItemCaption, &fraQuoteItem, 4440, 270, 1680, 375);
    place(txtQuoteView, &fraQuoteItem, 120, 780, 4200, 315);
    // Output only: it shows what the selected item stands for, and nothing is read back from it.
    txtQuoteView.Locked(true);
    cmdAddQuoteItemName.Caption(u"↑名前");
    place(cmdAddQuoteItemName, &fraQuoteItem, 4440, 750, 1680, 375);
    chkUserCertifyIcon.Caption(u"ユーザ認証アイコン表示(&I)");
    place(chkUserCertifyIcon, &fraQuoteItem, 120, 1380, 3240, 270);
    // Only one of the two is shown at a time, in the same place.
    place(imgLocalUser, &fraQuoteItem, 3480, 1395, 240, 240);
    imgLocalUser.Picture(IconPicture(101));
    place(imgGlobalUser, &fraQuoteItem, 3480, 1395, 240, 240);
    imgGlobalUser.Picture(IconPicture(201));

    // Size: the preview with the width slider below it and the height slider beside it.
    place(imgStamp, &tabProperty, 6600, 480, kImageBoxWidthTwips, kImageBoxHeightTwips);
    imgStamp.Stretch(true);
    sldHeight.SliderOrientation(Orientation::Vertical);
    place(sldHeight, &tabProperty, 10080, 480, 420, kImageBoxHeightTwips);
    place(sldWidth, &tabProperty, 6600, 3375, kImageBoxWidthTwips, 420);
    lblStampUnit.Caption(u"mm");
    place(lblStampUnit, &tabProperty, 10140, 3420, 480, 255);

    // Frame, colour, picture.
    lblFrameShape.Caption(u"フレーム形状(&F):");
    place(lblFrameShape, &tabProperty, 6600, 4005, 1680, 255);
    // Only listed entries can be chosen, so the list index alone identifies the shape and no typed
    // text has to be interpreted.
    cmboxFrameShape.Style(ComboStyle::DropdownList);
    for (const std::u16string& shape : kFrameShapes)
        cmboxFrameShape.AddItem(shape);
    place(cmboxFrameShape, &tabProperty, 8340, 3960, 2160, 315);
    lblFrameWidth.Caption(u"フレーム幅(&E):");
    place(lblFrameWidth, &tabProperty, 6600, 4485, 1680, 255);
    place(sldFrameWidth, &tabProperty, 8280, 4380, 1680, 420);
    lblFrameWidthUnit.Caption(u"/ 10 mm");
    place(lblFrameWidthUnit, &tabProperty, 10020, 4485, 900, 255);
    lblStampColorValue.Caption(u"スタンプカラー(&L):");
    place(lblStampColorValue, &tabProperty, 6600, 4905, 2400, 255);
    // Colours keep red in the lowest byte, hence 0x0000FF for red. TakeStampColorValues packs its
    // parts in the same byte order.
    constexpr std::uint32_t kPartColors[] = {0x0000FF, 0x00C000, 0xFF0000};   // red, green, blue
    for (int i = 0; i < 3; ++i) {
        place(*cmboxStampColorValue(i), &tabProperty, 6600 + i * 960, 5190, 900, 315);
        cmboxStampColorValue(i)->ForeColor(kPartColors[i]);
        for (const std::u16string& value : kColorValues)
            cmboxStampColorValue(i)->AddItem(value);
    }
    cmdStampColor.Caption(u"...");
    place(cmdStampColor, &tabProperty, 9480, 5190, 360, 315);
    chkStampPicture.Caption(u"スタンプピクチャ(&P)");
    place(chkStampPicture, &tabProperty, 6600, 5685, 2640, 270);
    place(cmboxStampPictureFiles, &tabProperty, 6600, 6000, 3840, 315);
    cmdStampPicture.Caption(u"...");
    place(cmdStampPicture, &tabProperty, 10500, 6000, 360, 315);

    // The date lists start with the built-in patterns; the load steps append the file's.
    for (ComboBox* list : {&cmboxStampDate, &cmboxNowParamFormat})
        for (const std::u16string& item : CZmStampDateList::BuiltInItems())
            list->AddItem(item);
}

// Connects the events of the controls to their handlers. The handlers capture this, so the form
// must stay at its address while the controls can raise events. Several combo boxes send both
// Change (typing) and Click (picking) to one handler; that is harmless because the handlers for
// stored values compare with the working copy first and ignore a second call for the same edit.
void frmPropertyStamp::WireDesignPage()
{
    chkStampCaption.Click = [this] { chkStampCaption_Click(); };
    chkStampDate.Click = [this] { chkStampDate_Click(); };
    chkStampName.Click = [this] { chkStampName_Click(); };
    chkStampCaptionFontAutoSize.Click = [this] { chkStampCaptionFontAutoSize_Click(); };
    chkStampDateFontAutoSize.Click = [this] { chkStampDateFontAutoSize_Click(); };
    chkStampNameFontAutoSize.Click = [this] { chkStampNameFontAutoSize_Click(); };
    chkStampPicture.Click = [this] { chkStampPicture_Click(); };
    chkUserCertifyIcon.Click = [this] { chkUserCertifyIcon_Click(); };
    txtStampCaption.Change = [this] { txtStampCaption_Change(); };
    txtStampName.Change = [this] { txtStampName_Change(); };
    cmboxStampDate.Change = [this] { cmboxStampDate_Change(); };
    cmboxStampDate.Click = [this] { cmboxStampDate_Change(); };
    // The index is captured by value: each handler keeps its own number, where a reference would
    // refer to a loop variable that is gone by the time the event arrives.
    for (int index : kFontIndexes) {
        cmboxFontNames(index)->Click = [this, index] { cmboxFontNames_Click(index); };
        cmboxFontSizes(index)->Click = [this, index] { cmboxFontSizes_Click(index); };
        cmdFont(index)->Click = [this, index] { cmdFont_Click(index); };
    }
    sldWidth.Scroll = [this] { sldWidth_Scroll(); };
    sldHeight.Scroll = [this] { sldHeight_Scroll(); };
    sldFrameWidth.Scroll = [this] { sldFrameWidth_Scroll(); };
    cmboxFrameShape.Click = [this] { cmboxFrameShape_Click(); };
    cmboxStampPictureFiles.Change = [this] { cmboxStampPictureFiles_Change(); };
    cmboxStampPictureFiles.Click = [this] { cmboxStampPictureFiles_Change(); };
    cmdStampPicture.Click = [this] { cmdStampPicture_Click(); };
    for (int i = 0; i < 3; ++i) {
        cmboxStampColorValue(i)->Change = [this, i] { cmboxStampColorValue_Change(i); };
        cmboxStampColorValue(i)->Click = [this, i] { cmboxStampColorValue_Change(i); };
    }
    cmdStampColor.Click = [this] { cmdStampColor_Click(); };
    cmboxQuoteItem.Click = [this] { cmboxQuoteItem_Click(); };
    cmboxNowParamFormat.Change = [this] { cmboxNowParamFormat_Change(); };
    cmboxNowParamFormat.Click = [this] { cmboxNowParamFormat_Change(); };
    cmdAddQuoteItemCaption.Click = [this] { cmdAddQuoteItemCaption_Click(); };
    cmdAddQuoteItemName.Click = [this] { cmdAddQuoteItemName_Click(); };
}

void frmPropertyStamp::RefreshStampDesignPage()
{
    // Every step runs even when one before it failed, so that a bad stored value never leaves
    // the page half loaded or its enabling undone; the first failure is reported once.
    TrappedSteps steps(kDesignPageLocation);

    // These defaults apply if the user book cannot be read: the page then stays editable as far as
    // HasTrustID() allows, rather than locking because of an unrelated failure.
    bool bDesign = true, bSlider = true, bPicture = true;
    steps.Run([&] {
        CZmStampBookUser& user = AddInObject(m_objZmStamp, kSource).UserBook();
        bDesign = user.EditFlagDesign();
        bSlider = user.EditFlagDesignSlider();
        bPicture = user.EditFlagDesignStampPicture();
    });
    // While this is false PreviewStamp returns at once. The writes below can set off the edit
    // handlers, and without the flag the preview could be drawn again and again from a page that
    // is still loading.
    m_bDesignPageLoaded = false;

    steps.Run([&] { chkStampCaption.Value(CheckValue(m_work.StampCaption)); });
    steps.Run([&] { chkStampDate.Value(CheckValue(m_work.StampDate)); });
    steps.Run([&] { chkStampName.Value(CheckValue(m_work.StampName)); });
    steps.Run([&] { txtStampCaption.Text(m_work.StampCaptionText.EditText()); });
    steps.Run([&] { cmboxStampDate.Text(m_work.StampDateText); });
    steps.Run([&] { txtStampName.Text(m_work.StampNameText.EditText()); });
    steps.Run([&] { chkStampCaptionFontAutoSize.Value(CheckValue(m_work.StampCaptionFontAutoSize)); });
    steps.Run([&] { chkStampDateFontAutoSize.Value(CheckValue(m_work.StampDateFontAutoSize)); });
    steps.Run([&] { chkStampNameFontAutoSize.Value(CheckValue(m_work.StampNameFontAutoSize)); });
    // One step per font, so a font whose name or size cannot be read leaves only its own two lists
    // unfilled and the remaining fonts still load.
    for (int index : kFontIndexes) {
        steps.Run([&] {
            const CZm_Font& font = StampFontOfIndex(index);
            cmboxFontNames(index)->Text(FaceOf(font));
            cmboxFontSizes(index)->Text(FontSizeText(font));
        });
    }
    steps.Run([&] { chkStampPicture.Value(CheckValue(m_work.StampPicture)); });
    // This call and the next one trap their own failures under their own locations, so they are
    // not wrapped in a step.
    RefreshStampPictureFiles();
    RefreshStampColor();
    steps.Run([&] { chkUserCertifyIcon.Value(CheckValue(m_work.UserCertifyIcon)); });
    steps.Run([&] { cmboxQuoteItem_Click(); });   // it ends with RefreshQuoteView

    steps.Run([&] {
        // The image box takes its size directly from the working copy, while the sliders take a
        // share of their range: a stamp half as wide as m_nImageBoxWidth puts the width slider at
        // half its maximum. sldWidth_Scroll and sldHeight_Scroll apply the inverse formula.
        SizeStampImage();
        sldWidth.Value(SliderPosition(double(m_work.StampWidth) / m_nImageBoxWidth * sldWidth.Max(), sldWidth));
        sldHeight.Value(SliderPosition(double(m_work.StampHeight) / m_nImageBoxHeight * sldHeight.Max(), sldHeight));
        // A stored 50 shows at position 5. A value between two positions is only shown rounded: 25
        // gives 2.5 and appears as 2, while the stored 25 stays until the slider is moved.
        sldFrameWidth.Value(SliderPosition(m_work.FrameWidth * 0.1, sldFrameWidth));
    });
    // A stored shape that is none of the four selects nothing; the stored value stays.
    steps.Run([&] {
        const int shape = m_work.FrameShape;
        cmboxFrameShape.ListIndex(shape >= 0 && shape < cmboxFrameShape.ListCount() ? shape : -1);
    });

    // Must be set before the call below, which would otherwise draw nothing. The whole load thus
    // ends in a single drawing.
    m_bDesignPageLoaded = true;
    PreviewStamp();

    steps.Run([&] {
        // Three separate rules follow. A trust ID locks the texts, fonts, frame and colour; the
        // user book's slider flag governs the size sliders, and its picture flag the picture
        // controls. cmboxNowParamFormat is left out on purpose: cmboxQuoteItem_Click, already run
        // above, enables it according to the selected item.
        const bool bEdit = !HasTrustID();
        for (Control* c : std::initializer_list<Control*>{
                 &chkStampCaption, &chkStampCaptionFontAutoSize, &txtStampCaption, &chkStampDate,
                 &chkStampDateFontAutoSize, &cmboxStampDate, &chkStampName, &chkStampNameFontAutoSize, &txtStampName,
                 &cmdAddQuoteItemCaption, &cmdAddQuoteItemName, &cmboxQuoteItem, &chkUserCertifyIcon, &lblFrameWidth,
                 &sldFrameWidth, &lblFrameWidthUnit, &lblFrameShape, &cmboxFrameShape, &lblStampColorValue,
                 &cmboxStampColorValue0, &cmboxStampColorValue1, &cmboxStampColorValue2, &cmdStampColor})
            c->Enabled(bEdit);
        for (int index : kFontIndexes) {
            cmboxFontNames(index)->Enabled(bEdit);
            cmboxFontSizes(index)->Enabled(bEdit);
            cmdFont(index)->Enabled(bEdit);
        }
        fraQuoteItem.Enabled(bDesign);
        for (Control* c : std::initializer_list<Control*>{&sldHeight, &sldWidth, &lblStampUnit})
            c->Enabled(bSlider);
        for (Control* c : std::initializer_list<Control*>{&chkStampPicture, &cmboxStampPictureFiles, &cmdStampPicture})
            c->Enabled(bPicture);
    });

    steps.Report();
}

// Resizes the image box to the stamp's proportions and keeps its top left corner: 3000 x 2000
// becomes 1701 x 1134 twips. As the box stretches its picture, the old preview fits the new size
// at once, even before the next drawing.
void frmPropertyStamp::SizeStampImage()
{
    imgStamp.Move(imgStamp.Left(), imgStamp.Top(), Twips(m_work.StampWidth, kImageBoxWidthTwips),
                  Twips(m_work.StampHeight, kImageBoxHeightTwips));
}

// Copies the working copy into the shared engine, has it write a BMP into the stamp folder, and
// loads that file into the image box. Edit handlers must store their value in m_work before
// calling this, since nothing is read from the controls here.
void frmPropertyStamp::PreviewStamp()
{
    if (!m_bDesignPageLoaded)
        return;
    // A hidden window is not drawn; the flag stays set to record that a drawing is still due. A
    // call made while the window is visible clears it and goes on.
    m_bPreviewStale = !IsVisible();
    if (m_bPreviewStale)
        return;
    Trapped(kPreviewLocation, [&] {
        CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
        const std::u16string path = stamp.StampBook().StampFolderPath() + u"\\" + kPreviewFileName;
        CZmStampEngine* engine = stamp.SharedComponents().StampEngine();
        if (!engine)
            throw ComError(kErrObjectMissing, kNoEngine, kPreviewLocation);

        // The three element check boxes do not reach the engine one by one: PrepareStampType turns
        // the combination into a single type value, which is then cast to the engine's own
        // enumeration.
        CZmStampType type;
        type.PrepareStampType(m_work.StampCaption.Bool(), m_work.StampDate.Bool(), m_work.StampName.Bool());
        engine->StampType(static_cast<ImpreskType>(Variant(type.StampType()).ToInt32()));
        // The engine gets Text(), whereas the page's text boxes load and store EditText(). Keep
        // the two forms apart when adding a text here.
        engine->StampCaptionText(m_work.StampCaptionText.Text());
        engine->StampDateText(m_work.StampDateText);
        engine->StampNameText(m_work.StampNameText.Text());
        engine->StampCaptionFontAutoSize(m_work.StampCaptionFontAutoSize.Bool());
        engine->StampDateFontAutoScale(m_work.StampDateFontAutoSize.Bool());
        engine->StampNameFontAutoScale(m_work.StampNameFontAutoSize.Bool());
        // The engine is shared, so it may still hold values from another use. That is why the
        // whole set of properties is written for each preview, not just the edited one; a property
        // added to the stamp has to be passed on here too, or the preview may show a leftover.
        for (std::int16_t n = 0; n < 3; ++n)
            engine->StampCaptionFonts(n, m_work.StampCaptionFonts[std::size_t(n)].Font());
        engine->StampDateFontObject().Font(m_work.StampDateFont.Font());
        for (std::int16_t n = 0; n < 3; ++n)
            engine->StampNameFonts(n, m_work.StampNameFonts[std::size_t(n)].Font());
        engine->StampWidth(m_work.StampWidth);
        engine->StampHeight(m_work.StampHeight);
        engine->ForeColor(m_work.StampColor.Color());
        engine->UserCertifyIcon(m_work.UserCertifyIcon.Bool());
        engine->FrameShape(static_cast<ImpreskFrame>(m_work.FrameShape));
        engine->FrameWidth(m_work.FrameWidth);
        engine->StampPicture(m_work.StampPicture.Bool());
        engine->StampPictureFile(m_work.StampPictureFile);
        // Has to be set before the file is created, and has to agree with the .BMP name and with
        // the picture check below.
        engine->StampImageFormat(imkDataBmp);
        engine->CreateStampImageFile(path);

        // Shown only once it reads back as a picture; otherwise the old one stays.
        PictureBytes bytes;
        if (zm::fso::ReadWholeFile(zm::fso::NativePath(path), kMaxPreviewBytes, bytes).Failed())
            throw ComError(CTL_E_FILENOTFOUND, u"The preview picture " + zm::fso::DisplayPath(path) +
                                                   u" was not written. Check that the stamp folder can be written to.",
                           kPreviewLocation);
        // Decoded only as a test and then dropped; the image box gets the raw bytes. They are
        // moved into it last, because the test still needs them and a failure before that point
        // must leave the old picture in place.
        ComPtr<IPicture> picture;
        if (const ComResult read = LoadPictureFromBytes(bytes, picture); read.Failed())
            throw ComError(CTL_E_INVALIDPICTURE, u"The preview picture " + zm::fso::DisplayPath(path) +
                                                     u" cannot be read: " + read.description,
                           kPreviewLocation);
        imgStamp.Picture(std::move(bytes));
    });
}

void frmPropertyStamp::RefreshStampPictureFiles()
{
    Trapped(kPictureFilesLocation, [&] {
        const Collection& files = AddInObject(m_objZmStamp, kSource).UserBook().StampPictureFiles().FetchCollection();
        int i = 0;
        // Replaces the rows in place: row i is removed if it exists and the new entry inserted at
        // the same position. With A, B shown and C, A, B to show, the list goes through C, B and
        // C, A to C, A, B; the last entry is simply appended.
        for (const Collection::Entry& entry : files) {
            if (i < cmboxStampPictureFiles.ListCount())
                cmboxStampPictureFiles.RemoveItem(i);
            cmboxStampPictureFiles.AddItem(entry.item.ToString(), i);
            ++i;
        }
        // Written last, because removing and adding rows may disturb the text. It equals the
        // working copy, so cmboxStampPictureFiles_Change sees no difference and does not mark the
        // stamp as modified.
        cmboxStampPictureFiles.Text(m_work.StampPictureFile);
    });
}

void frmPropertyStamp::RefreshStampColor()
{
    // The lists' own change handlers stay out of it: a part written while the other two still
    // show the old colour must not be taken as a new colour.
    m_bRefreshingColor = true;
    Trapped(kColorLocation, [&] {
        const std::int16_t parts[] = {m_work.StampColor.RedValue(), m_work.StampColor.GreenValue(),
                                      m_work.StampColor.BlueValue()};
        for (int i = 0; i < 3; ++i) {
            const std::u16string text = Variant(parts[i]).ToString();
            if (cmboxStampColorValue(i)->Text() != text)
                cmboxStampColorValue(i)->Text(text);
        }
    });
    // Has to be cleared whenever the lists have been written; left set, it would make
    // cmboxStampColorValue_Change ignore the user's edits.
    m_bRefreshingColor = false;
}

// Returns a reference into the working copy, so a change made through it is a change to the stamp
// being edited. Index 100 is served by the default branch, which means an unknown index also gives
// the first caption font, unlike the control lookups, which give null.
CZm_Font& frmPropertyStamp::StampFontOfIndex(int index)
{
    switch (index) {
    case 101: return m_work.StampCaptionFonts[1];
    case 102: return m_work.StampCaptionFonts[2];
    case 200: return m_work.StampDateFont;
    case 300: return m_work.StampNameFonts[0];
    case 301: return m_work.StampNameFonts[1];
    case 302: return m_work.StampNameFonts[2];
    default: return m_work.StampCaptionFonts[0];
    }
}

// Stores the picture name and returns true only if it differs from the stored one, so the caller
// can skip the modified mark and the redraw. The comparison is exact: a difference in upper and
// lower case counts as a change.
bool frmPropertyStamp::TakeStampPictureFile()
{
    std::u16string text = cmboxStampPictureFiles.Text();
    if (text == m_work.StampPictureFile)
        return false;
    m_work.StampPictureFile = std::move(text);
    return true;
}

// Packs the three lists into one colour, red in the lowest byte: 255, 128, 0 gives 255 + 128 * 256
// = 33023. Texts that are not numbers count as 0 and 300 as 255; the list itself keeps showing
// what was typed. Returns true only if the stored colour changed.
bool frmPropertyStamp::TakeStampColorValues()
{
    std::int32_t color = 0;
    std::int32_t factor = 1;
    for (int i = 0; i < 3; ++i, factor *= 256) {
        // Each part kept to 0-255 at both ends: a negative part would borrow from the next.
        const int part = std::clamp<int>(IntegerOrZero(cmboxStampColorValue(i)->Text()), 0, 255);
        color += part * factor;
    }
    if (color == m_work.StampColor.Color())
        return false;
    m_work.StampColor.Color(color);
    return true;
}

// Builds the text to insert into a stamp. Only #now takes a parameter: with the pattern yyyy/mm/dd
// it becomes #now(yyyy/mm/dd). Other items are returned as they stand, and an empty selection
// gives an empty text.
std::u16string frmPropertyStamp::QuoteItemToken()
{
    std::u16string token = cmboxQuoteItem.Text();
    if (token == kQuoteNow)
        token += u"(" + cmboxNowParamFormat.Text() + u")";
    return token;
}

// Shows what the selected item stands for at this moment, for #now the current date in the chosen
// pattern. It changes only the view; the stamp's working copy is not involved.
void frmPropertyStamp::RefreshQuoteView()
{
    const std::u16string item = cmboxQuoteItem.Text();
    std::u16string view;
    if (item == kQuoteUser) {
        view = m_strUserName;
    } else if (item == kQuoteName) {
        view = AddInObject(m_objZmStamp, kSource).UserFullName();
    } else if (item == kQuotePc) {
        view = m_strComputerName;
    } else if (item == kQuoteDomain) {
        view = m_strDomainName;
    } else if (item == kQuoteNow) {
        // A pattern the date formatting refuses shows nothing, as an unknown item does.
        if (FAILED(VarFormatDate(zm::system::Clock::Current()->NowDate(), cmboxNowParamFormat.Text(),
                                 VARFORMAT_FIRST_DAY_SUNDAY, VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST, view)))
            view.clear();
    }
    txtQuoteView.Text(view);
}

// Common path of the check boxes. The comparison comes first because loading the page can raise
// Click as well, and a value that is already stored must not mark the stamp as modified. The order
// after that matters: store, mark, then draw from the stored value.
void frmPropertyStamp::TakeCheck(const CheckBox& box, CZm_Check& state)
{
    if (box.Value() == state.value())
        return;
    state.value(static_cast<std::int16_t>(box.Value()));
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::chkStampCaption_Click() { TakeCheck(chkStampCaption, m_work.StampCaption); }
void frmPropertyStamp::chkStampDate_Click() { TakeCheck(chkStampDate, m_work.StampDate); }
void frmPropertyStamp::chkStampName_Click() { TakeCheck(chkStampName, m_work.StampName); }
void frmPropertyStamp::chkStampCaptionFontAutoSize_Click()
{
    TakeCheck(chkStampCaptionFontAutoSize, m_work.StampCaptionFontAutoSize);
}
void frmPropertyStamp::chkStampDateFontAutoSize_Click()
{
    TakeCheck(chkStampDateFontAutoSize, m_work.StampDateFontAutoSize);
}
void frmPropertyStamp::chkStampNameFontAutoSize_Click()
{
    TakeCheck(chkStampNameFontAutoSize, m_work.StampNameFontAutoSize);
}
void frmPropertyStamp::chkStampPicture_Click() { TakeCheck(chkStampPicture, m_work.StampPicture); }
void frmPropertyStamp::chkUserCertifyIcon_Click() { TakeCheck(chkUserCertifyIcon, m_work.UserCertifyIcon); }

// Same path for the two multi-line texts. It runs for each change of the text, so typing a word
// redraws the preview letter by letter.
void frmPropertyStamp::TakeStampText(const TextBox& box, CZmStampText& text)
{
    const std::u16string edited = box.Text();
    if (edited == text.EditText())
        return;
    text.EditText(edited);
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::txtStampCaption_Change() { TakeStampText(txtStampCaption, m_work.StampCaptionText); }
void frmPropertyStamp::txtStampName_Change() { TakeStampText(txtStampName, m_work.StampNameText); }

void frmPropertyStamp::cmboxStampDate_Change()
{
    std::u16string text = cmboxStampDate.Text();
    if (text == m_work.StampDateText)
        return;
    m_work.StampDateText = std::move(text);
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::cmboxFontNames_Click(int index)
{
    const std::u16string text = cmboxFontNames(index)->Text();
    CZm_Font& font = StampFontOfIndex(index);
    if (text == FaceOf(font))
        return;
    // Changes the font inside the working copy, since StampFontOfIndex returned a reference; no
    // separate store is needed.
    font.SetFaceName(text);
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::cmboxFontSizes_Click(int index)
{
    Variant size;
    // Only a number can be a size; a text that is none leaves the font as it is.
    if (FAILED(Variant(cmboxFontSizes(index)->Text()).ChangeType(VT_CY, size)))
        return;
    CZm_Font& font = StampFontOfIndex(index);
    // Compares the scaled integers, so "9" and "9.0" are the same size and cause no redraw.
    if (size.cyVal().int64 == SizeOf(font).int64)
        return;
    // Throws if the font refuses the size, before the stamp is marked as modified or drawn.
    ThrowIfFailed(font.Font()->put_Size(size.cyVal()), kSource);
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::cmdFont_Click(int index)
{
    CZmStamp& stamp = AddInObject(m_objZmStamp, kSource);
    CZm_Font& font = StampFontOfIndex(index);
    // The dialog offers the stamp colour; a colour chosen there is not the stamp's.
    std::int32_t color = m_work.StampColor.Color();
    // A false result ends the handler with no modified mark, no list update and no redraw.
    if (!font.ShowFontDialog(stamp.SharedComponents().CommonDialog1(), color))
        return;
    StampPropertyModify(true);
    // The dialog may have changed face and size, so both lists are brought into line. Should these
    // writes raise Click, the handlers find the font already holding the same values and do
    // nothing.
    cmboxFontNames(index)->Text(FaceOf(font));
    cmboxFontSizes(index)->Text(FontSizeText(font));
    PreviewStamp();
}

void frmPropertyStamp::sldWidth_Scroll()
{
    // With a maximum of 0 the division below would have no finite result, RoundHalfEven would turn
    // that into 0, and the stamp would lose its width.
    if (sldWidth.Max() <= 0)
        return;
    // The rounded width is what would be stored, so that is what is compared.
    const long width = RoundHalfEven(double(sldWidth.Value()) * m_nImageBoxWidth / sldWidth.Max());
    if (width == m_work.StampWidth)
        return;
    m_work.StampWidth = static_cast<std::int16_t>(width);
    // Comes before the redraw so that the box already has the new proportions when the new picture
    // arrives.
    SizeStampImage();
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::sldHeight_Scroll()
{
    if (sldHeight.Max() <= 0)
        return;
    // Inverse of the load formula: a slider at half its maximum stores half of m_nImageBoxHeight.
    // Several positions may round to the same height, and the comparison below then spares the
    // redraw.
    const long height = RoundHalfEven(double(sldHeight.Value()) * m_nImageBoxHeight / sldHeight.Max());
    if (height == m_work.StampHeight)
        return;
    m_work.StampHeight = static_cast<std::int16_t>(height);
    SizeStampImage();
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::sldFrameWidth_Scroll()
{
    // Position 3 stores 30, that is 0.3 mm. Only multiples of 10 can be set here, so a stored 25
    // is replaced by a multiple once the slider is moved.
    const int width = sldFrameWidth.Value() * kFrameWidthStep;
    if (width == m_work.FrameWidth)
        return;
    m_work.FrameWidth = static_cast<std::int16_t>(width);
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::cmboxFrameShape_Click()
{
    const int shape = cmboxFrameShape.ListIndex();
    // -1 means that nothing is selected, the state the load step sets for a stored shape outside
    // the list. Ignoring it keeps that stored value intact.
    if (shape < 0 || shape == m_work.FrameShape)
        return;
    m_work.FrameShape = static_cast<std::int16_t>(shape);
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::cmboxStampPictureFiles_Change()
{
    if (!TakeStampPictureFile())
        return;
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::cmdStampPicture_Click()
{
    std::u16string chosen;
    try {
        zm::ui::CommonDialog& dialog = AddInObject(m_objZmStamp, kSource).SharedComponents().CommonDialog1();
        // Makes cancelling raise an error, which leads to the catch below. Without it a cancelled
        // dialog would return normally, and whatever FileName() holds would be taken as the
        // choice.
        dialog.CancelError(true);
        dialog.Flags(kPictureDialogFlags);
        dialog.Filter(kPictureFilter);
        dialog.FilterIndex(kPictureFilterIndex);
        dialog.ShowOpen();
        chosen = dialog.FileName();
    } catch (const std::exception&) {
        return;   // cancelled (the dialog raises then) or failed: nothing changes
    }
    // Stored before the list is refreshed, because RefreshStampPictureFiles writes this value into
    // the combo box. The other order would put the previous name back on show.
    m_work.StampPictureFile = chosen;
    StampPropertyModify(true);
    try {
        AddInObject(m_objZmStamp, kSource).UserBook().StampPictureFiles().AddItem(chosen);
    } catch (const std::exception&) {
        // The recent-files list is an offer only; the chosen file is the stamp's all the same.
    }
    // Runs after the new name was offered to the recent files, so that the list can already
    // include it.
    RefreshStampPictureFiles();
    PreviewStamp();
}

// The index is not needed: TakeStampColorValues reads all three parts again and rebuilds the whole
// colour.
void frmPropertyStamp::cmboxStampColorValue_Change(int)
{
    if (m_bRefreshingColor || !TakeStampColorValues())
        return;
    StampPropertyModify(true);
    PreviewStamp();
}

void frmPropertyStamp::cmdStampColor_Click()
{
    if (!m_work.StampColor.ShowColorDialog(AddInObject(m_objZmStamp, kSource).SharedComponents().CommonDialog1()))
        return;
    StampPropertyModify(true);
    // Writes the chosen colour's parts into the three lists under m_bRefreshingColor, so the lists
    // do not report them as edits of their own.
    RefreshStampColor();
    PreviewStamp();
}

void frmPropertyStamp::cmboxQuoteItem_Click()
{
    // Both icons are hidden and the pattern list disabled first, so each branch below only has to
    // switch on what its item needs, and an empty or unknown item leaves all three off.
    imgLocalUser.Visible(false);
    imgGlobalUser.Visible(false);
    cmboxNowParamFormat.Enabled(false);
    const std::u16string item = cmboxQuoteItem.Text();
    if (item == kQuoteUser || item == kQuoteName) {
        // A domain account when the domain is a name of its own, not the computer's.
        (pub_IsNonEmptyAndDifferent(m_strDomainName, m_strComputerName) ? imgGlobalUser : imgLocalUser).Visible(true);
    } else if (item == kQuoteNow) {
        cmboxNowParamFormat.Enabled(!HasTrustID());
    }
    // Last, so that the shown value matches the item just selected. RefreshStampDesignPage relies
    // on this call to fill the view when the page loads.
    RefreshQuoteView();
}

// A new pattern alters only the shown example; the stamp changes when the token is added to one of
// its texts.
void frmPropertyStamp::cmboxNowParamFormat_Change() { RefreshQuoteView(); }

// Appends the token at the end of the text, not at the cursor. Nothing is stored here: the handler
// relies on the text box raising Change, which takes the new text into the working copy, marks it
// modified and redraws.
void frmPropertyStamp::cmdAddQuoteItemCaption_Click() { txtStampCaption.Text(txtStampCaption.Text() + QuoteItemToken()); }

void frmPropertyStamp::cmdAddQuoteItemName_Click() { txtStampName.Text(txtStampName.Text() + QuoteItemToken()); }
