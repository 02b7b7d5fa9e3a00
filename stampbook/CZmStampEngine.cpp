/*
 * Keeps the settings of one stamp and turns them into a picture file through a seal control. Setup
 * supplies the add-in object and the cached account names, and must come before drawing any stamp
 * whose text needs them. CreateStampImageFile expands the texts, hands texts, fonts, icons, sizes
 * and note to the control, and then has it write the file. The texts are stored raw and expanded
 * at each drawing, so dates are current and the certify icons can still be chosen from the
 * placeholders.
 */
#include "stampbook/CZmStampEngine.h"

#include "stampbook/CZmStampError.h"
#include "stampbook/CZm_FileSystem.h"
#include "stampbook/certify_icon.h"
#include "stampbook/modZmStamp.h"

#include "platform/activation/class_activation.h"
#include "platform/com/com_error.h"
#include "platform/ole/ole_errors.h"
#include "platform/ole/var_format.h"
#include "platform/system/clock.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <string>

namespace {

constexpr char16_t kSource[] = u"CZmStampEngine";
constexpr char16_t kCreateSource[] = u"CZmStampEngine.CreateStampImageFile";
constexpr char16_t kInitializeLocation[] = u"CZmStampEngine.Class_Initialize";
constexpr char16_t kNoControl[] = u"m_objImpreskCtl is Nothing";
constexpr char16_t kNoAddIn[] = u"m_objZmStamp is Nothing";

constexpr char16_t kDefaultCaption[] = u"Zelmarc/Office;:Perlinde";
constexpr char16_t kDefaultDate[] = u"yy/mm/dd";
constexpr char16_t kDefaultName[] = u"#user;:(#pc)";
constexpr char16_t kFaceName[] = u"ＭＳ Ｐゴシック";
constexpr std::int16_t kCharSet = 128;

constexpr char16_t kToday[] = u"*";
constexpr char16_t kTimeNow[] = u"+";
constexpr char16_t kTodayPattern[] = u"yy/mm/dd";
constexpr char16_t kTimePattern[] = u"hh:nn:ss";

// OLE colours are laid out 0x00BBGGRR, so 0x000000FF is pure red and 0x00FF8080 is a light blue.
constexpr std::int32_t kRed = 0x000000FF;
constexpr std::int32_t kWhite = 0x00FFFFFF;
constexpr std::int32_t kNoteColor = 0x00FF8080;
constexpr std::int16_t kLocalCaptionIcon = 101;
constexpr std::int16_t kDomainCaptionIcon = 201;

// VB's True as the control's Boolean properties take it.
constexpr std::int32_t VbBool(bool value)
{
    return value ? -1 : 0;
}

// CY counts in ten-thousandths, so 8 points become 80000.
CY Points(int points)
{
    return CY{static_cast<std::int64_t>(points) * 10000};
}

std::unique_ptr<CZm_Font> RegularFont(int points)
{
    auto font = std::make_unique<CZm_Font>();
    font->InitFont(kCharSet, kFaceName, Points(points), false, false, false, false);
    return font;
}

// Reuses a wrapper that is already there, so references handed out by the font getters stay valid
// when the settings are reset.
void InitRegular(std::unique_ptr<CZm_Font>& font, int points)
{
    if (!font)
        font = std::make_unique<CZm_Font>();
    font->InitFont(kCharSet, kFaceName, Points(points), false, false, false, false);
}

bool HoldsIgnoreCase(const std::u16string& text, std::u16string_view needle)
{
    return zm::text::FoldCase(text).find(zm::text::FoldCase(needle)) != std::u16string::npos;
}

// The first occurrence, letter case ignored, replaced by the value.
void ReplaceFirst(std::u16string& text, std::u16string_view needle, const std::u16string& value)
{
    const std::size_t at = zm::text::FoldCase(text).find(zm::text::FoldCase(needle));
    if (at != std::u16string::npos)
        text.replace(at, needle.size(), value);
}

// Weeks start on Sunday and week one is the one holding January 1. A pattern that cannot be
// formatted raises a ComError under the class name.
std::u16string FormatNow(std::u16string_view pattern)
{
    std::u16string text;
    ThrowIfFailed(VarFormatDate(zm::system::Clock::Current()->NowDate(), pattern, VARFORMAT_FIRST_DAY_SUNDAY,
                                VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST, text),
                  kSource);
    return text;
}

// The holder keeps the reference that the returned raw pointer depends on. The pointer is good
// until the holder is reused or destroyed, so one holder can serve a series of calls if each
// pointer is used up before the next.
IFontDisp* FontDisp(const ComPtr<IFont>& font, ComPtr<IFontDisp>& holder)
{
    holder = font.As<IFontDisp>();
    if (!holder)
        throw ComError(E_NOINTERFACE, u"The font has no dispatch interface.", kCreateSource);
    return holder.Get();
}

void Put(HRESULT hr)
{
    // S_FALSE is a sink's refusal: the control keeps its value and draws it.
    ThrowIfFailed(hr, kCreateSource);
}

} // namespace

CZmStampEngine::CZmStampEngine()
{
    try {
        // Defaults come first, so the engine has its settings even when the control cannot be
        // created.
        Construct();
        m_objImpreskCtl = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kInitializeLocation);
    }
}

CZmStampEngine::CZmStampEngine(ComPtr<IImpreskCtl> objImpreskCtl)
{
    try {
        Construct();
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kInitializeLocation);
    }
    // Stands outside the try block so that the given control is kept even if setting the defaults
    // raised an error.
    m_objImpreskCtl = std::move(objImpreskCtl);
}

CZmStampEngine::~CZmStampEngine() = default;

void CZmStampEngine::Construct()
{
    // The default colours must be set before InitProp, which copies them into the working colours.
    m_nForeColorDefault = kRed;
    m_nBackColorDefault = kWhite;
    m_nAttachNoteColorDefault = kNoteColor;
    // Fills slots 0 to 2 only; the extra slot 3 stays empty, and Slot relies on that to raise an
    // error for it.
    for (std::int16_t i = 0; i < kFontsNum; ++i) {
        m_fntStampCaptionFonts[i] = std::make_unique<CZm_Font>();
        m_fntStampNameFonts[i] = std::make_unique<CZm_Font>();
    }
    InitProp();
}

void CZmStampEngine::Setup(IZmStampEngineSite* objZmStamp)
{
    // The pointer is not owned and must outlive its use here. The three names are read once, so
    // later changes to them show only after another Setup. With a null pointer the first Site call
    // raises an error.
    m_objZmStamp = objZmStamp;
    m_strUserName = Site().UserName();
    m_strComputerName = Site().ComputerName();
    m_strDomainName = Site().DomainName();
}

// Restores the drawing settings but leaves the control, the add-in object, the cached names and
// the default colours alone, so it can be called again at any time after Construct.
void CZmStampEngine::InitProp()
{
    static constexpr int kCaptionPoints[kFontsNum] = {8, 16, 16};
    static constexpr int kNamePoints[kFontsNum] = {16, 8, 16};
    m_nStampType = imkTypeCaptionDateName;
    m_strStampCaptionText = kDefaultCaption;
    m_strStampDateText = kDefaultDate;
    m_strStampNameText = kDefaultName;
    m_bStampCaptionFontAutoSize = true;
    m_bStampDateFontAutoScale = true;
    m_bStampNameFontAutoScale = true;
    for (std::int16_t i = 0; i < kFontsNum; ++i) {
        InitRegular(m_fntStampCaptionFonts[i], kCaptionPoints[i]);
        InitRegular(m_fntStampNameFonts[i], kNamePoints[i]);
    }
    InitRegular(m_fntStampDateFont, 16);
    // Sizes are in hundredths of a millimetre, so 3000 is 30 mm.
    m_nStampWidth = 3000;
    m_nStampHeight = 3000;
    m_nForeColor = m_nForeColorDefault;
    m_nBackColor = m_nBackColorDefault;
    m_nFrameShape = imkFrameRound;
    m_nFrameCornerRoundRate = 20;
    m_nFrameWidth = 50;
    m_bStampPicture = false;
    m_strStampPictureFile.clear();
    m_nStampImageFormat = imkDataBmp;
    m_bAttachNote = false;
    m_strAttachNoteGroupName.clear();
    m_strAttachNotePersonalName.clear();
    m_strAttachNoteMemo.clear();
    InitRegular(m_fntAttachNoteFont, 8);
    m_nAttachNoteColor = m_nAttachNoteColorDefault;
    m_bUserCertifyIcon = true;
}

// Gives the add-in object or raises an error, so callers need no null check of their own.
IZmStampEngineSite& CZmStampEngine::Site() const
{
    if (!m_objZmStamp)
        throw ComError(AddinError(151), kNoAddIn, kSource);
    return *m_objZmStamp;
}

// Index 3 passes the range check because the array has four entries, and then raises error 91
// since that slot is never filled. Other indexes outside 0 to 2 raise the subscript error. The
// result can be changed even through a const engine, because the slot only points to the font.
CZm_Font& CZmStampEngine::Slot(const FontSlots& fonts, std::int16_t nIndex)
{
    if (nIndex < 0 || nIndex > kFontsNum)
        throw ComError(CTL_E_SUBSCRIPTOUTOFRANGE, u"Subscript out of range: there is no font " +
                                                      zm::text::FromUtf8(std::to_string(nIndex)) + u".",
                       kSource);
    if (!fonts[nIndex])
        throw ComError(VbError(91), u"Object variable or With block variable not set: the font slot is empty.",
                       kSource);
    return *fonts[nIndex];
}

void CZmStampEngine::StampCaptionFonts(std::int16_t nIndex, const ComPtr<IFont>& fntFont)
{
    Slot(m_fntStampCaptionFonts, nIndex).Font(fntFont);
}

ComPtr<IFont> CZmStampEngine::StampCaptionFonts(std::int16_t nIndex) const
{
    return Slot(m_fntStampCaptionFonts, nIndex).Font();
}

CZm_Font& CZmStampEngine::StampCaptionFontsCool(std::int16_t nIndex) const
{
    return Slot(m_fntStampCaptionFonts, nIndex);
}

void CZmStampEngine::StampDateFont(const ComPtr<IFont>& fntFont)
{
    StampDateFontObject().Font(fntFont);
}

ComPtr<IFont> CZmStampEngine::StampDateFont()
{
    return StampDateFontObject().Font();
}

// Creates the 16 point default when there is no font yet, so callers always get a usable
// reference.
CZm_Font& CZmStampEngine::StampDateFontObject()
{
    if (!m_fntStampDateFont)
        m_fntStampDateFont = RegularFont(16);
    return *m_fntStampDateFont;
}

void CZmStampEngine::StampNameFonts(std::int16_t nIndex, const ComPtr<IFont>& fntFont)
{
    Slot(m_fntStampNameFonts, nIndex).Font(fntFont);
}

ComPtr<IFont> CZmStampEngine::StampNameFonts(std::int16_t nIndex) const
{
    return Slot(m_fntStampNameFonts, nIndex).Font();
}

CZm_Font& CZmStampEngine::StampNameFontsCool(std::int16_t nIndex) const
{
    return Slot(m_fntStampNameFonts, nIndex);
}

void CZmStampEngine::AttachNoteFont(const ComPtr<IFont>& fntFont)
{
    AttachNoteFontObject().Font(fntFont);
}

ComPtr<IFont> CZmStampEngine::AttachNoteFont()
{
    return AttachNoteFontObject().Font();
}

CZm_Font& CZmStampEngine::AttachNoteFontObject()
{
    if (!m_fntAttachNoteFont)
        m_fntAttachNoteFont = RegularFont(8);
    return *m_fntAttachNoteFont;
}

// Replaces only the first #domain, #name, #user and #pc, in that order, but each #now. Matching
// ignores letter case. An inserted value is itself searched by the steps after it.
std::u16string CZmStampEngine::ExpandStampText(const std::u16string& strText)
{
    std::u16string text = strText;
    ReplaceFirst(text, u"#domain", m_strDomainName);
    // The full name is not cached, so it is asked for only when the text needs it. Text without
    // #name can thus be expanded before Setup.
    if (HoldsIgnoreCase(text, u"#name"))
        ReplaceFirst(text, u"#name", Site().UserFullName());
    ReplaceFirst(text, u"#user", m_strUserName);
    ReplaceFirst(text, u"#pc", m_strComputerName);

    static constexpr std::u16string_view kNow = u"#now";
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = zm::text::FoldCase(text).find(zm::text::FoldCase(kNow), from);
        if (at == std::u16string::npos)
            break;
        std::size_t length = kNow.size();
        std::u16string pattern = kTodayPattern;
        const std::size_t open = at + kNow.size();
        // For "#now(yy/mm)" at 0, open is 4 and close is 10, so the pattern is "yy/mm" and 11
        // characters are replaced. Without a closing bracket only "#now" is replaced, by the
        // default pattern, and the bracket stays as text.
        if (open < text.size() && text[open] == u'(') {
            const std::size_t close = text.find(u')', open + 1);
            if (close != std::u16string::npos) {
                pattern = text.substr(open + 1, close - open - 1);
                length = close + 1 - at;
            }
        }
        const std::u16string date = FormatNow(pattern);
        text.replace(at, length, date);
        // Searching goes on after the inserted date, so its own characters are not scanned again
        // and the loop must end.
        from = at + date.size();
    }
    return text;
}

std::u16string CZmStampEngine::StampCaptionView()
{
    switch (m_nStampType) {
    case imkTypeCaption:
    case imkTypeCaptionDate:
    case imkTypeCaptionName:
    case imkTypeCaptionDateName:
        return ExpandStampText(m_strStampCaptionText);
    default:
        return {};
    }
}

std::u16string CZmStampEngine::StampNameView()
{
    switch (m_nStampType) {
    case imkTypeName:
    case imkTypeCaptionName:
    case imkTypeDateName:
    case imkTypeCaptionDateName:
        return ExpandStampText(m_strStampNameText);
    default:
        return {};
    }
}

std::u16string CZmStampEngine::StampDateView()
{
    switch (m_nStampType) {
    case imkTypeDate:
    case imkTypeCaptionDate:
    case imkTypeDateName:
    case imkTypeCaptionDateName:
        break;
    default:
        return {};
    }
    // The order matters: "*" and "+" are settled before the add-in's date list is asked, so they
    // work without Setup. Text that is not in the list is drawn literally.
    if (m_strStampDateText == kToday)
        return FormatNow(kTodayPattern);
    if (m_strStampDateText == kTimeNow)
        return FormatNow(kTimePattern);
    if (Site().IsStampDateItem(m_strStampDateText))
        return FormatNow(m_strStampDateText);
    return m_strStampDateText;
}

std::int16_t CZmStampEngine::GetCaptionCertifyIconID(const std::u16string& strText) const
{
    // Expects the raw text, since expansion would have removed the placeholders looked for here.
    // Text that names no user gets no icon.
    if (!HoldsIgnoreCase(strText, u"#name") && !HoldsIgnoreCase(strText, u"#user"))
        return 0;
    return pub_IsNonEmptyAndDifferent(m_strDomainName, m_strComputerName) ? kDomainCaptionIcon : kLocalCaptionIcon;
}

std::int16_t CZmStampEngine::GetNameCertifyIconID(const std::u16string& strText) const
{
    const std::int16_t nID = GetCaptionCertifyIconID(strText);
    // The name icon follows its caption icon, 101 to 102 and 201 to 202, while 0 must stay 0 to
    // mean no icon.
    return nID == 0 ? 0 : static_cast<std::int16_t>(nID + 1);
}

void CZmStampEngine::CreateStampImageFile(const std::u16string& strStampImagePath)
{
    // Raises an error before anything is set when there is no control. Later, the first failing
    // step ends the procedure, and properties already set stay set on the control.
    if (!m_objImpreskCtl)
        throw ComError(AddinError(151), kNoControl, kCreateSource);
    IImpreskCtl& ctl = *m_objImpreskCtl;

    Put(ctl.put_StampType(m_nStampType));
    Put(ctl.put_StampCaption(StampCaptionView()));
    Put(ctl.put_StampDate(StampDateView()));
    Put(ctl.put_StampName(StampNameView()));

    Put(ctl.put_StampCaptionFontAutoScale(VbBool(m_bStampCaptionFontAutoSize)));
    Put(ctl.put_StampDateFontAutoScale(VbBool(m_bStampDateFontAutoScale)));
    Put(ctl.put_StampNameFontAutoScale(VbBool(m_bStampNameFontAutoScale)));

    // One holder serves all the fonts, because each pointer is needed only during its own call.
    ComPtr<IFontDisp> font;
    if (m_fntStampCaptionFonts[0])
        Put(ctl.put_Font(FontDisp(m_fntStampCaptionFonts[0]->Font(), font)));
    if (m_fntStampCaptionFonts[1])
        Put(ctl.putref_StampCaptionFont2(FontDisp(m_fntStampCaptionFonts[1]->Font(), font)));
    if (m_fntStampCaptionFonts[2])
        Put(ctl.putref_StampCaptionFont3(FontDisp(m_fntStampCaptionFonts[2]->Font(), font)));
    Put(ctl.putref_StampDateFont(FontDisp(StampDateFontObject().Font(), font)));
    if (m_fntStampNameFonts[0])
        Put(ctl.putref_StampNameFont(FontDisp(m_fntStampNameFonts[0]->Font(), font)));
    if (m_fntStampNameFonts[1])
        Put(ctl.putref_StampNameFont2(FontDisp(m_fntStampNameFonts[1]->Font(), font)));
    if (m_fntStampNameFonts[2])
        Put(ctl.putref_StampNameFont3(FontDisp(m_fntStampNameFonts[2]->Font(), font)));

    // The control is kept between drawings, so both pictures are cleared first; otherwise an icon
    // from an earlier stamp would remain when this one has none.
    Put(ctl.putref_RightTopCornerPicture(nullptr));
    Put(ctl.putref_RightBottomCornerPicture(nullptr));
    if (m_bUserCertifyIcon) {
        if (const std::int16_t nID = GetCaptionCertifyIconID(m_strStampCaptionText); nID > 0)
            Put(ctl.putref_RightTopCornerPicture(LoadCertifyIcon(nID).Get()));
        if (const std::int16_t nID = GetNameCertifyIconID(m_strStampNameText); nID > 0)
            Put(ctl.putref_RightBottomCornerPicture(LoadCertifyIcon(nID).Get()));
    }

    Put(ctl.put_StampWidth(static_cast<float>(m_nStampWidth)));
    Put(ctl.put_StampHeight(static_cast<float>(m_nStampHeight)));
    Put(ctl.put_ForeColor(static_cast<OLE_COLOR>(m_nForeColor)));
    Put(ctl.put_BackColor(static_cast<OLE_COLOR>(m_nBackColor)));
    Put(ctl.put_FrameShape(m_nFrameShape));
    Put(ctl.put_FrameCornerRoundRate(m_nFrameCornerRoundRate));
    Put(ctl.put_FrameWidth(static_cast<float>(m_nFrameWidth)));

    // Stays null when no picture is wanted or the file is not there, which removes the background
    // of an earlier drawing.
    ComPtr<IPictureDisp> picture;
    if (m_bStampPicture && CZm_FileSystem().IsThereFile(m_strStampPictureFile))
        picture = LoadPicture(m_strStampPictureFile);
    Put(ctl.putref_BackgroundPicture(picture.Get()));
    Put(ctl.put_BackgroundPictureMode(imkPictureZoom));

    Put(ctl.put_Watermark(VbBool(m_bAttachNote)));
    Put(ctl.put_WatermarkApplication(m_strAttachNoteGroupName));
    Put(ctl.put_WatermarkTitle(m_strAttachNotePersonalName));
    Put(ctl.put_WatermarkText(m_strAttachNoteMemo));
    Put(ctl.putref_WatermarkFont(FontDisp(AttachNoteFontObject().Font(), font)));
    Put(ctl.put_WatermarkColor(static_cast<OLE_COLOR>(m_nAttachNoteColor)));

    // Must come last, as the file is made from the properties set above.
    Put(ctl.CreateStampDataFile(m_nStampImageFormat, strStampImagePath));
}
