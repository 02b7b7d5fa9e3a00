// ImpreskCtl: construction, the property accessors and the notifications a put sends.
#include "control/ImpreskCtl.h"

#include "control/impresk_dispatch.h"
#include "control/impresk_type_library.h"
#include "control/stamp_layout.h"

#include "platform/com/bstr.h"
#include "platform/gdi/raster_surface.h"
#include "platform/system/clock.h"

#include <algorithm>
#include <cstdio>

namespace {

// The font every text font starts as, and the watermark's; built once when the module loads,
// then each control makes its own font objects from them.
const FontDesc kStampFontTemplate{u"ＭＳ Ｐゴシック", CY{120000}, 400, 128, false, false, false};
// Seven equal entries, handed out by index in the constructor: 0 to Font, 1 to the date font, 2 to
// the name font, then 3 to 6 to the second and third caption and name fonts. The array must stay
// below the template it copies, because objects in one source file are initialised in order of
// definition.
const std::array<FontDesc, 7> kStampFontDescs{kStampFontTemplate, kStampFontTemplate, kStampFontTemplate,
                                              kStampFontTemplate, kStampFontTemplate, kStampFontTemplate,
                                              kStampFontTemplate};
// A CY counts in ten-thousandths, so 10000 is a size of 1 point where the text fonts' 120000 is 12
// points.
const FontDesc kWatermarkFontDesc{u"ＭＳ Ｐゴシック", CY{10000}, 400, 128, false, false, false};

// These texts fill a new control; the constructor assigns them straight to the fields, so no sink
// is asked or told about them.
constexpr char16_t kDefaultCaption[] = u"Zelmarc/COM";
constexpr char16_t kDefaultStampName[] = u"Corvane";
constexpr char16_t kDefaultDataText[] = u"(^^)";
constexpr char16_t kDefaultWatermarkApplication[] = u"Zelmarc/COM Corvane";
constexpr char16_t kDefaultWatermarkTitle[] = u"?";

// Makes a separate font object on each call, so two properties built from equal descriptions can
// later be changed independently.
ComPtr<IFontDisp> NewFont(const FontDesc& desc)
{
    return CreateStdFont(desc).As<IFontDisp>();
}

// Today as two-digit month, day and year joined by "/".
std::u16string TodayMonthDayYear()
{
    // One reading of the clock supplies all three parts, so they belong to the same day even when
    // midnight passes during the call.
    const zm::system::LocalDateTime now = zm::system::Clock::Current()->Now();
    char text[16];
    // The remainders keep each part within two digits: 7 March 2005 becomes "03/07/05", eight
    // characters and a terminator in a buffer of 16.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.month % 100, now.day % 100, now.year % 100);
    // Copying char by char is enough to reach UTF-16 here, since the text holds just ASCII digits
    // and slashes.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

// Both connection points are bound to this object before any default is set. The body writes
// fields directly instead of going through the put methods, so a new control starts with its dirty
// flag false. Pictures are not set here and start null.
ImpreskCtl::ImpreskCtl(ComModule* module, IUnknown* outer)
    : ComObject(module, outer),
      m_cpPropertyNotify(this, IID_IPropertyNotifySink),
      m_cpEvents(this, DIID__IImpreskCtlEvents)
{
    m_bstrCaption = kDefaultCaption;
    m_pFont = NewFont(kStampFontDescs[0]);
    // The position is derived from the extent, which already holds its in-class default of 1500 by
    // 1500 HIMETRIC by the time the constructor body runs.
    m_rcPos = Rect{0, 0, ExtentPixelsX(), ExtentPixelsY()};
    m_bstrStampName = kDefaultStampName;
    // The date is formatted once and kept as text; get_StampDate returns this stored text without
    // asking the clock again.
    m_bstrStampDate = TodayMonthDayYear();
    m_pStampDateFont = NewFont(kStampFontDescs[1]);
    m_pStampNameFont = NewFont(kStampFontDescs[2]);
    m_pStampCaptionFont2 = NewFont(kStampFontDescs[3]);
    m_pStampNameFont2 = NewFont(kStampFontDescs[4]);
    m_pStampCaptionFont3 = NewFont(kStampFontDescs[5]);
    m_pStampNameFont3 = NewFont(kStampFontDescs[6]);
    m_bstrDataText = kDefaultDataText;
    m_bstrWatermarkApplication = kDefaultWatermarkApplication;
    m_bstrWatermarkTitle = kDefaultWatermarkTitle;
    m_bstrWatermarkText = std::u16string();
    m_pWatermarkFont = NewFont(kWatermarkFontDesc);
}

ImpreskCtl::~ImpreskCtl() = default;

// The interfaces in the order a query tries them.
void* ImpreskCtl::QueryOwnInterface(REFIID riid)
{
    // Each cast picks the base subobject whose method table matches the requested interface. With
    // this many bases the addresses differ, so returning plain "this" as void* would give the
    // caller the wrong table. A new interface needs both a base class and a line here.
    if (riid == IID_IImpreskCtl || riid == IID_IDispatch) return static_cast<IImpreskCtl*>(this);
    if (riid == IID_IViewObjectEx || riid == IID_IViewObject2 || riid == IID_IViewObject)
        return static_cast<IViewObjectEx*>(this);
    // IOleWindow is also a base of IOleInPlaceActiveObject, so a direct cast to it would be
    // ambiguous; the windowless in-place interface is the branch chosen to answer for it.
    if (riid == IID_IOleInPlaceObjectWindowless || riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
        return static_cast<IOleInPlaceObjectWindowless*>(this);
    if (riid == IID_IOleInPlaceActiveObject) return static_cast<IOleInPlaceActiveObject*>(this);
    if (riid == IID_IOleControl) return static_cast<IOleControl*>(this);
    if (riid == IID_IOleObject) return static_cast<IOleObject*>(this);
    // IPersist is shared by the stream, storage and property bag interfaces. It is answered
    // through the stream one, so a query for it gives the same pointer whichever interface the
    // caller started from.
    if (riid == IID_IPersistStreamInit || riid == IID_IPersist) return static_cast<IPersistStreamInit*>(this);
    if (riid == IID_ISpecifyPropertyPages) return static_cast<ISpecifyPropertyPages*>(this);
    if (riid == IID_IQuickActivate) return static_cast<IQuickActivate*>(this);
    if (riid == IID_IPersistStorage) return static_cast<IPersistStorage*>(this);
    if (riid == IID_IDataObject) return static_cast<IDataObject*>(this);
    if (riid == IID_IProvideClassInfo || riid == IID_IProvideClassInfo2) return static_cast<IProvideClassInfo2*>(this);
    if (riid == IID_IConnectionPointContainer) return static_cast<IConnectionPointContainer*>(this);
    if (riid == IID_IPersistPropertyBag) return static_cast<IPersistPropertyBag*>(this);
    // Null tells the caller that none of the control's own interfaces matched.
    return nullptr;
}

HRESULT ImpreskCtl::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    // The result is cleared before the enumeration is built, so a failure that writes nothing
    // leaves null instead of an old pointer.
    if (ppEnum) *ppEnum = nullptr;
    return ConnectionPoint::Enumerate({&m_cpPropertyNotify, &m_cpEvents}, ppEnum);
}

HRESULT ImpreskCtl::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP)
{
    // This list must stay the same as the one in EnumConnectionPoints; otherwise a container could
    // find a point that the enumeration does not show, or the reverse.
    return ConnectionPoint::Find({&m_cpPropertyNotify, &m_cpEvents}, riid, ppCP);
}

// ---- the notification protocol ----

template <typename Store>
HRESULT ImpreskCtl::PutProperty(DISPID dispid, Store store)
{
    // A sink may refuse the edit. Nothing is then stored, announced or marked dirty. S_FALSE
    // counts as success under SUCCEEDED, so a caller that needs to know whether the value was
    // taken must compare with S_OK.
    if (m_cpPropertyNotify.RequestEdit(dispid) == S_FALSE) return S_FALSE;
    // The store runs after consent and before any notification, so a sink that reads the property
    // back from its callback gets the new value. Old and new values are not compared: putting an
    // equal value still notifies and marks the control dirty.
    store();
    // The sign of the DISPID separates the two orders: the stock properties have negative numbers,
    // such as -518 for Caption, and the control's own start at 1. In this branch the dirty flag is
    // set last, so a sink that looks at RequiresSave during the callbacks sees the state from
    // before this put.
    if (dispid >= 1) {
        m_cpPropertyNotify.NotifyChanged(dispid);
        FireViewChange();
        SendOnDataChange();
        SetDirty(true);
    } else {
        // Stock properties mark the control dirty before they tell.
        SetDirty(true);
        // Here a sink called back for a stock property already finds RequiresSave true.
        m_cpPropertyNotify.NotifyChanged(dispid);
        FireViewChange();
        SendOnDataChange();
    }
    return S_OK;
}


HRESULT ImpreskCtl::PutString(DISPID dispid, std::optional<std::u16string>& field, const BSTR& value)
{
    // The lambda can capture by reference because PutProperty runs it before returning. What is
    // stored is the result of CutAtNul, so a later get can differ from the text that was put.
    return PutProperty(dispid, [&] { field = CutAtNul(value); });
}

HRESULT ImpreskCtl::GetString(const std::optional<std::u16string>& field, BSTR* out) const
{
    // An absent string comes back as an empty one with S_OK, so callers cannot tell the two apart
    // through the property.
    if (!out) return E_POINTER;
    *out = Text(field);
    return S_OK;
}

template <typename T>
HRESULT ImpreskCtl::PutValue(DISPID dispid, T& field, T value)
{
    // The value is stored as given, without a range check. Since an enum parameter can carry any
    // number a caller casts to it, code that reads such a field has to cope with values outside
    // the named ones.
    return PutProperty(dispid, [&] { field = value; });
}

template <typename I>
HRESULT ImpreskCtl::PutRef(DISPID dispid, ComPtr<I>& field, I* value)
{
    // The field refers to the caller's own object, not a clone, so changes made to that font or
    // picture afterwards are visible here as well. Passing null empties the property.
    return PutProperty(dispid, [&] { field = ComPtr<I>(value); });
}

template <typename I>
HRESULT ImpreskCtl::GetRef(const ComPtr<I>& field, I** out)
{
    // The temporary copy takes a reference of its own and Detach hands that one to the caller, who
    // must release it; the field keeps its own. An empty field gives null with S_OK, so callers
    // must check the pointer as well as the result.
    if (!out) return E_POINTER;
    *out = ComPtr<I>(field).Detach();
    return S_OK;
}

namespace {

template <typename T>
HRESULT GetValue(T value, T* out)
{
    // Takes the value by copy, so getters can pass either a field or a computed result such as a
    // converted width.
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

} // namespace

// ---- container units ----

// Unsited (the stamp engine's own control), or in a container that cannot convert, the
// container's unit is HIMETRIC.
float ImpreskCtl::HimetricToContainer(std::int32_t himetric) const
{
    // Starting from the raw number makes HIMETRIC the fallback: a frame width of 50 is reported as
    // 50 when there is no site or the conversion fails.
    double value = himetric;
    // The site pointer is tested before it is queried because it is null in an unsited control. A
    // site that lacks IOleControlSite also ends up at the fallback.
    if (ComPtr<IOleControlSite> site = m_spClientSite ? m_spClientSite.As<IOleControlSite>() : nullptr) {
        POINTL ptl{himetric, himetric};
        POINTF ptf;
        // The SIZE flag asks for a length, not a position, so the container's origin does not
        // shift the result. Both coordinates carry the same number and x alone is read back, for
        // widths and heights alike.
        if (SUCCEEDED(site->TransformCoords(&ptl, &ptf, XFORMCOORDS_HIMETRICTOCONTAINER | XFORMCOORDS_SIZE)))
            value = ptf.x;
    }
    return impresk::RoundHalfUp(value);
}

std::int32_t ImpreskCtl::ContainerToHimetric(float value) const
{
    // The inverse of HimetricToContainer, with the same fallback. The result is a whole number of
    // HIMETRIC units, so a fraction in the value that was put does not survive to the next get.
    if (ComPtr<IOleControlSite> site = m_spClientSite ? m_spClientSite.As<IOleControlSite>() : nullptr) {
        POINTL ptl;
        POINTF ptf{value, value};
        if (SUCCEEDED(site->TransformCoords(&ptl, &ptf, XFORMCOORDS_CONTAINERTOHIMETRIC | XFORMCOORDS_SIZE)))
            return ptl.x;
    }
    return impresk::TruncateToInt32(double(value));
}

HRESULT ImpreskCtl::SetExtent(const SizeL& size)
{
    // Stores the size and nothing more: no notification, no dirty flag and no change to the
    // position rectangle. Callers that need those must add them, as the width and height puts do.
    m_sizeExtent = size;
    return S_OK;
}

int ImpreskCtl::ExtentPixelsX() const
{
    // An inch is 2540 HIMETRIC units, so at 96 pixels to the inch, for example, the default 1500
    // comes to about 56.7 pixels before it is made whole.
    return impresk::HimetricToPixels(m_sizeExtent.cx, zm::gdi::kDisplayLogPixels);
}

int ImpreskCtl::ExtentPixelsY() const
{
    return impresk::HimetricToPixels(m_sizeExtent.cy, zm::gdi::kDisplayLogPixels);
}

int ImpreskCtl::FrameWidthPixels() const
{
    // With the default of 50 and 96 pixels to the inch this is about 1.9 pixels before it is made
    // whole, so small changes in the width may not alter the pixel count.
    return impresk::HimetricToPixels(m_nFrameWidth, zm::gdi::kDisplayLogPixels);
}

// ---- stock properties ----

HRESULT ImpreskCtl::putref_Font(IFontDisp* pFont) { return PutRef(ImpreskDispId::Font, m_pFont, pFont); }

// Unlike putref_Font, which shares the caller's object, this gives the control a clone, so later
// changes to the caller's font do not reach it.
HRESULT ImpreskCtl::put_Font(IFontDisp* pFont)
{
    return PutProperty(ImpreskDispId::Font, [&] {
        // Clearing first decides the outcome of each failure: a null argument, an object without
        // IFont or a failed clone leaves the control with no font, yet the put still notifies and
        // returns S_OK. The caller's own reference keeps pFont alive even if it is the font being
        // dropped here.
        m_pFont = nullptr;
        if (!pFont) return;
        // Clone belongs to IFont, not to the dispatch interface passed in, so the object has to be
        // queried first, and the clone queried back before it is stored.
        ComPtr<IFont> font = ComPtr<IFontDisp>(pFont).As<IFont>();
        ComPtr<IFont> clone;
        if (font && SUCCEEDED(font->Clone(clone.Put())) && clone) m_pFont = clone.As<IFontDisp>();
    });
}

HRESULT ImpreskCtl::get_Font(IFontDisp** ppFont) { return GetRef(m_pFont, ppFont); }

HRESULT ImpreskCtl::put_ForeColor(OLE_COLOR clr)
{
    return PutValue(ImpreskDispId::ForeColor, m_clrForeColor, clr);
}
HRESULT ImpreskCtl::get_ForeColor(OLE_COLOR* pclr) { return GetValue(m_clrForeColor, pclr); }

HRESULT ImpreskCtl::put_BackColor(OLE_COLOR clr)
{
    return PutValue(ImpreskDispId::BackColor, m_clrBackColor, clr);
}
HRESULT ImpreskCtl::get_BackColor(OLE_COLOR* pclr) { return GetValue(m_clrBackColor, pclr); }

// Caption and StampCaption are two names for one field. A put through either changes both, but
// sinks hear just the DISPID that was used, and this one follows the stock order of PutProperty.
HRESULT ImpreskCtl::put_Caption(const BSTR& strCaption)
{
    return PutString(ImpreskDispId::Caption, m_bstrCaption, strCaption);
}
HRESULT ImpreskCtl::get_Caption(BSTR* pstrCaption) { return GetString(m_bstrCaption, pstrCaption); }

// ---- custom properties ----

HRESULT ImpreskCtl::get__PropertyVersion(std::int16_t* pVal) { return GetValue<std::int16_t>(2000, pVal); }
// The version is the control's own: a put is accepted and changes nothing.
HRESULT ImpreskCtl::put__PropertyVersion(std::int16_t) { return S_OK; }

HRESULT ImpreskCtl::get_FrameShape(ImpreskFrame* pVal) { return GetValue(m_nFrameShape, pVal); }
HRESULT ImpreskCtl::put_FrameShape(ImpreskFrame newVal)
{
    return PutValue(ImpreskDispId::FrameShape, m_nFrameShape, newVal);
}

HRESULT ImpreskCtl::get_FrameCornerRoundRate(std::int16_t* pVal) { return GetValue(m_nFrameCornerRoundRate, pVal); }
HRESULT ImpreskCtl::put_FrameCornerRoundRate(std::int16_t newVal)
{
    return PutValue(ImpreskDispId::FrameCornerRoundRate, m_nFrameCornerRoundRate, newVal);
}

// The field holds HIMETRIC and is converted on each call, so the same stored width can read
// differently once the control is sited in another container.
HRESULT ImpreskCtl::get_FrameWidth(float* pVal) { return GetValue(HimetricToContainer(m_nFrameWidth), pVal); }
HRESULT ImpreskCtl::put_FrameWidth(float newVal)
{
    // The conversion sits inside the lambda, so the container is not asked to convert until the
    // sinks have agreed to the edit.
    return PutProperty(ImpreskDispId::FrameWidth, [&] { m_nFrameWidth = ContainerToHimetric(newVal); });
}

HRESULT ImpreskCtl::get_StampType(ImpreskType* pVal) { return GetValue(m_nStampType, pVal); }
HRESULT ImpreskCtl::put_StampType(ImpreskType newVal)
{
    return PutValue(ImpreskDispId::StampType, m_nStampType, newVal);
}

HRESULT ImpreskCtl::get_StampName(BSTR* pVal) { return GetString(m_bstrStampName, pVal); }
HRESULT ImpreskCtl::put_StampName(const BSTR& newVal)
{
    return PutString(ImpreskDispId::StampName, m_bstrStampName, newVal);
}

HRESULT ImpreskCtl::get_StampDate(BSTR* pVal) { return GetString(m_bstrStampDate, pVal); }
HRESULT ImpreskCtl::put_StampDate(const BSTR& newVal)
{
    return PutString(ImpreskDispId::StampDate, m_bstrStampDate, newVal);
}

HRESULT ImpreskCtl::get_StampWidth(float* pVal) { return GetValue(HimetricToContainer(m_sizeExtent.cx), pVal); }
HRESULT ImpreskCtl::put_StampWidth(float newVal)
{
    // The width lives in the extent, not in a field of its own, so the current height is passed
    // along unchanged.
    return PutProperty(ImpreskDispId::StampWidth, [&] {
        SetExtent(SizeL{ContainerToHimetric(newVal), m_sizeExtent.cy});
        // This must follow SetExtent, since it works from the new size. Being part of the store
        // step, it also runs before the property sinks are told.
        UpdatePositionFromExtent();
    });
}

HRESULT ImpreskCtl::get_StampHeight(float* pVal) { return GetValue(HimetricToContainer(m_sizeExtent.cy), pVal); }
HRESULT ImpreskCtl::put_StampHeight(float newVal)
{
    return PutProperty(ImpreskDispId::StampHeight, [&] {
        // The mirror of the width put: the current width is kept and just the height is replaced.
        SetExtent(SizeL{m_sizeExtent.cx, ContainerToHimetric(newVal)});
        UpdatePositionFromExtent();
    });
}

HRESULT ImpreskCtl::get_StampCaptionFontAutoScale(std::int32_t* pVal)
{
    return GetValue(m_nStampCaptionFontAutoScale, pVal);
}
HRESULT ImpreskCtl::put_StampCaptionFontAutoScale(std::int32_t newVal)
{
    return PutValue(ImpreskDispId::StampCaptionFontAutoScale, m_nStampCaptionFontAutoScale, newVal);
}

HRESULT ImpreskCtl::get_StampCaption(BSTR* pVal) { return GetString(m_bstrCaption, pVal); }
// Writes the field that Caption uses, but under a custom DISPID, so the dirty flag is set after
// the notifications.
HRESULT ImpreskCtl::put_StampCaption(const BSTR& newVal)
{
    return PutString(ImpreskDispId::StampCaption, m_bstrCaption, newVal);
}

HRESULT ImpreskCtl::get_StampDateFont(IFontDisp** pVal) { return GetRef(m_pStampDateFont, pVal); }
HRESULT ImpreskCtl::putref_StampDateFont(IFontDisp* newVal)
{
    return PutRef(ImpreskDispId::StampDateFont, m_pStampDateFont, newVal);
}

HRESULT ImpreskCtl::get_StampNameFont(IFontDisp** pVal) { return GetRef(m_pStampNameFont, pVal); }
HRESULT ImpreskCtl::putref_StampNameFont(IFontDisp* newVal)
{
    return PutRef(ImpreskDispId::StampNameFont, m_pStampNameFont, newVal);
}

HRESULT ImpreskCtl::get_StampDateFontAutoScale(std::int32_t* pVal) { return GetValue(m_nStampDateFontAutoScale, pVal); }
HRESULT ImpreskCtl::put_StampDateFontAutoScale(std::int32_t newVal)
{
    return PutValue(ImpreskDispId::StampDateFontAutoScale, m_nStampDateFontAutoScale, newVal);
}

HRESULT ImpreskCtl::get_StampNameFontAutoScale(std::int32_t* pVal) { return GetValue(m_nStampNameFontAutoScale, pVal); }
HRESULT ImpreskCtl::put_StampNameFontAutoScale(std::int32_t newVal)
{
    return PutValue(ImpreskDispId::StampNameFontAutoScale, m_nStampNameFontAutoScale, newVal);
}

HRESULT ImpreskCtl::get_DataText(BSTR* pVal) { return GetString(m_bstrDataText, pVal); }
HRESULT ImpreskCtl::put_DataText(const BSTR& newVal)
{
    return PutString(ImpreskDispId::DataText, m_bstrDataText, newVal);
}

HRESULT ImpreskCtl::get_WatermarkApplication(BSTR* pVal) { return GetString(m_bstrWatermarkApplication, pVal); }
HRESULT ImpreskCtl::put_WatermarkApplication(const BSTR& newVal)
{
    return PutString(ImpreskDispId::WatermarkApplication, m_bstrWatermarkApplication, newVal);
}

HRESULT ImpreskCtl::get_WatermarkTitle(BSTR* pVal) { return GetString(m_bstrWatermarkTitle, pVal); }
HRESULT ImpreskCtl::put_WatermarkTitle(const BSTR& newVal)
{
    return PutString(ImpreskDispId::WatermarkTitle, m_bstrWatermarkTitle, newVal);
}

HRESULT ImpreskCtl::get_WatermarkColor(OLE_COLOR* pVal) { return GetValue(m_clrWatermarkColor, pVal); }
HRESULT ImpreskCtl::put_WatermarkColor(OLE_COLOR newVal)
{
    return PutValue(ImpreskDispId::WatermarkColor, m_clrWatermarkColor, newVal);
}

HRESULT ImpreskCtl::get_Watermark(std::int32_t* pVal) { return GetValue(m_nWatermark, pVal); }
HRESULT ImpreskCtl::put_Watermark(std::int32_t newVal)
{
    return PutValue(ImpreskDispId::Watermark, m_nWatermark, newVal);
}

HRESULT ImpreskCtl::get_WatermarkText(BSTR* pVal) { return GetString(m_bstrWatermarkText, pVal); }
HRESULT ImpreskCtl::put_WatermarkText(const BSTR& newVal)
{
    return PutString(ImpreskDispId::WatermarkText, m_bstrWatermarkText, newVal);
}

HRESULT ImpreskCtl::get_WatermarkFont(IFontDisp** pVal) { return GetRef(m_pWatermarkFont, pVal); }
HRESULT ImpreskCtl::putref_WatermarkFont(IFontDisp* newVal)
{
    return PutRef(ImpreskDispId::WatermarkFont, m_pWatermarkFont, newVal);
}

// Null until a picture is put, and reported as null with S_OK, like the four corner pictures
// further down.
HRESULT ImpreskCtl::get_BackgroundPicture(IPictureDisp** pVal) { return GetRef(m_pBackgroundPicture, pVal); }
HRESULT ImpreskCtl::putref_BackgroundPicture(IPictureDisp* newVal)
{
    return PutRef(ImpreskDispId::BackgroundPicture, m_pBackgroundPicture, newVal);
}

HRESULT ImpreskCtl::get_BackgroundPictureMode(ImpreskPictureMode* pVal) { return GetValue(m_nBackgroundPictureMode, pVal); }
HRESULT ImpreskCtl::put_BackgroundPictureMode(ImpreskPictureMode newVal)
{
    return PutValue(ImpreskDispId::BackgroundPictureMode, m_nBackgroundPictureMode, newVal);
}

HRESULT ImpreskCtl::get_StampCaptionFont2(IFontDisp** pVal) { return GetRef(m_pStampCaptionFont2, pVal); }
HRESULT ImpreskCtl::putref_StampCaptionFont2(IFontDisp* newVal)
{
    return PutRef(ImpreskDispId::StampCaptionFont2, m_pStampCaptionFont2, newVal);
}

HRESULT ImpreskCtl::get_StampNameFont2(IFontDisp** pVal) { return GetRef(m_pStampNameFont2, pVal); }
HRESULT ImpreskCtl::putref_StampNameFont2(IFontDisp* newVal)
{
    return PutRef(ImpreskDispId::StampNameFont2, m_pStampNameFont2, newVal);
}

HRESULT ImpreskCtl::get_StampCaptionFont3(IFontDisp** pVal) { return GetRef(m_pStampCaptionFont3, pVal); }
HRESULT ImpreskCtl::putref_StampCaptionFont3(IFontDisp* newVal)
{
    return PutRef(ImpreskDispId::StampCaptionFont3, m_pStampCaptionFont3, newVal);
}

HRESULT ImpreskCtl::get_StampNameFont3(IFontDisp** pVal) { return GetRef(m_pStampNameFont3, pVal); }
HRESULT ImpreskCtl::putref_StampNameFont3(IFontDisp* newVal)
{
    return PutRef(ImpreskDispId::StampNameFont3, m_pStampNameFont3, newVal);
}

HRESULT ImpreskCtl::get_LeftTopCornerPicture(IPictureDisp** pVal) { return GetRef(m_pLeftTopCornerPicture, pVal); }
HRESULT ImpreskCtl::putref_LeftTopCornerPicture(IPictureDisp* newVal)
{
    return PutRef(ImpreskDispId::LeftTopCornerPicture, m_pLeftTopCornerPicture, newVal);
}

HRESULT ImpreskCtl::get_LeftBottomCornerPicture(IPictureDisp** pVal) { return GetRef(m_pLeftBottomCornerPicture, pVal); }
HRESULT ImpreskCtl::putref_LeftBottomCornerPicture(IPictureDisp* newVal)
{
    return PutRef(ImpreskDispId::LeftBottomCornerPicture, m_pLeftBottomCornerPicture, newVal);
}

HRESULT ImpreskCtl::get_RightTopCornerPicture(IPictureDisp** pVal) { return GetRef(m_pRightTopCornerPicture, pVal); }
HRESULT ImpreskCtl::putref_RightTopCornerPicture(IPictureDisp* newVal)
{
    return PutRef(ImpreskDispId::RightTopCornerPicture, m_pRightTopCornerPicture, newVal);
}

HRESULT ImpreskCtl::get_RightBottomCornerPicture(IPictureDisp** pVal)
{
    return GetRef(m_pRightBottomCornerPicture, pVal);
}
HRESULT ImpreskCtl::putref_RightBottomCornerPicture(IPictureDisp* newVal)
{
    return PutRef(ImpreskDispId::RightBottomCornerPicture, m_pRightBottomCornerPicture, newVal);
}

// ---- IDispatch ----

HRESULT ImpreskCtl::GetTypeInfoCount(unsigned* pctinfo)
{
    // The count of 1 matches GetTypeInfo, which accepts index 0 alone.
    if (!pctinfo) return E_POINTER;
    *pctinfo = 1;
    return S_OK;
}

HRESULT ImpreskCtl::GetTypeInfo(unsigned index, LCID, ITypeInfo** ppTInfo)
{
    if (!ppTInfo) return E_POINTER;
    *ppTInfo = nullptr;
    // The result was set to null before this test, so a caller with a bad index still gets a
    // defined pointer.
    if (index != 0) return DISP_E_BADINDEX;
    *ppTInfo = TypeInfoOfGuid(impresk::ImpreskTypeLib().Get(), IID_IImpreskCtl).Detach();
    // When the library has no description of the interface the caller gets null and an error;
    // otherwise the detached reference is the caller's to release.
    return *ppTInfo ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT ImpreskCtl::GetIDsOfNames(REFIID riid, const std::vector<std::u16string>& names, LCID,
                                  std::vector<DISPID>& dispids)
{
    // IDispatch reserves this argument and requires GUID_NULL. The locale parameter is unnamed and
    // unused, so names resolve the same way for every language a caller passes.
    if (riid != GUID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return ImpreskDispatch::GetIDsOfNames(names, dispids);
}

HRESULT ImpreskCtl::Invoke(DISPID dispid, REFIID riid, LCID, std::uint16_t flags, DispParams& params,
                           Variant* result, ExcepInfo*, unsigned* argErr)
{
    // The exception record is left untouched, so callers learn of a failure from the HRESULT and,
    // where it is filled in, argErr.
    if (riid != GUID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return ImpreskDispatch::Invoke(*this, dispid, flags, params, result, argErr);
}
