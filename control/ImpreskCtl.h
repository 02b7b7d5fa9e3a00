// ImpreskCtl: the seal control. It holds every drawing setting of one seal (frame, the caption,
// date and name texts with their seven fonts, colours, watermark, pictures, size), draws the
// seal on any surface and writes it as a BMP, PNG or enhanced metafile.
#pragma once

#include "control/FontFaceList.h"
#include "control/IImpreskCtl.h"

#include "platform/activex/class_info.h"
#include "platform/activex/data_advise_holder.h"
#include "platform/activex/data_object.h"
#include "platform/activex/in_place.h"
#include "platform/activex/ole_control.h"
#include "platform/activex/ole_object.h"
#include "platform/activex/property_page.h"
#include "platform/activex/quick_activate.h"
#include "platform/activex/view_object.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_point.h"
#include "platform/gdi/font.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/log_font.h"
#include "platform/ole/persist_stream.h"
#include "platform/ole/property_bag.h"
#include "platform/ole/storage.h"

#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zm::gdi {
class RasterSurface;
}

class ImpreskCtl
    : public ComObject<IImpreskCtl, IViewObjectEx, IOleInPlaceObjectWindowless, IOleInPlaceActiveObject, IOleControl,
                       IOleObject, IPersistStreamInit, ISpecifyPropertyPages, IQuickActivate, IPersistStorage,
                       IDataObject, IProvideClassInfo2, IConnectionPointContainer, IPersistPropertyBag> {
public:
    using Surface = zm::gdi::Surface;
    using Rect = zm::gdi::Rect;
    using Region = zm::gdi::Region;
    using FontHandle = zm::gdi::FontHandle;
    using ColorRef = zm::gdi::ColorRef;
    using FontHandles = std::array<FontHandle, 3>;
    using FontSlots = std::array<IFontDisp*, 3>;

    // The extent in HIMETRIC (1/100 mm), as the control framework keeps it.
    using SizeL = SIZEL;

    // What the framework hands to the view drawing: the target and the bounds in its units.
    struct DrawInfo {
        Surface* target = nullptr;
        Rect bounds;
    };

    // A line's size and the measured width of each of its three segments.
    struct LineSize {
        int width = 0;
        int height = 0;
        std::array<int, 3> segmentWidths{};
    };

    explicit ImpreskCtl(ComModule* module = nullptr, IUnknown* outer = nullptr);

    // IDispatch: the members by their DISPIDs (ImpreskDispId), no type information.
    HRESULT GetTypeInfoCount(unsigned* pctinfo) override;
    HRESULT GetTypeInfo(unsigned index, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, const std::vector<std::u16string>& names, LCID lcid,
                          std::vector<DISPID>& dispids) override;
    HRESULT Invoke(DISPID dispid, REFIID riid, LCID lcid, std::uint16_t flags, DispParams& params,
                   Variant* result, ExcepInfo* excepInfo, unsigned* argErr) override;

    // IConnectionPointContainer: IPropertyNotifySink and the control's events.
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

    // IImpreskCtl
    HRESULT putref_Font(IFontDisp* pFont) override;
    HRESULT put_Font(IFontDisp* pFont) override;
    HRESULT get_Font(IFontDisp** ppFont) override;
    HRESULT put_ForeColor(OLE_COLOR clr) override;
    HRESULT get_ForeColor(OLE_COLOR* pclr) override;
    HRESULT put_BackColor(OLE_COLOR clr) override;
    HRESULT get_BackColor(OLE_COLOR* pclr) override;
    HRESULT put_Caption(const BSTR& strCaption) override;
    HRESULT get_Caption(BSTR* pstrCaption) override;
    HRESULT get__PropertyVersion(std::int16_t* pVal) override;
    HRESULT put__PropertyVersion(std::int16_t newVal) override;
    HRESULT get_FrameShape(ImpreskFrame* pVal) override;
    HRESULT put_FrameShape(ImpreskFrame newVal) override;
    HRESULT get_FrameCornerRoundRate(std::int16_t* pVal) override;
    HRESULT put_FrameCornerRoundRate(std::int16_t newVal) override;
    HRESULT get_FrameWidth(float* pVal) override;
    HRESULT put_FrameWidth(float newVal) override;
    HRESULT get_StampType(ImpreskType* pVal) override;
    HRESULT put_StampType(ImpreskType newVal) override;
    HRESULT get_StampName(BSTR* pVal) override;
    HRESULT put_StampName(const BSTR& newVal) override;
    HRESULT get_StampDate(BSTR* pVal) override;
    HRESULT put_StampDate(const BSTR& newVal) override;
    HRESULT GetStampData(ImpreskData nStampDataFormat, Variant* pvStampData) override;
    HRESULT CreateStampDataFile(ImpreskData nStampDataFormat, const BSTR& bstrFilePath) override;
    HRESULT get_StampWidth(float* pVal) override;
    HRESULT put_StampWidth(float newVal) override;
    HRESULT get_StampHeight(float* pVal) override;
    HRESULT put_StampHeight(float newVal) override;
    HRESULT get_StampCaptionFontAutoScale(std::int32_t* pVal) override;
    HRESULT put_StampCaptionFontAutoScale(std::int32_t newVal) override;
    HRESULT get_StampCaption(BSTR* pVal) override;
    HRESULT put_StampCaption(const BSTR& newVal) override;
    HRESULT get_StampDateFont(IFontDisp** pVal) override;
    HRESULT putref_StampDateFont(IFontDisp* newVal) override;
    HRESULT get_StampNameFont(IFontDisp** pVal) override;
    HRESULT putref_StampNameFont(IFontDisp* newVal) override;
    HRESULT get_StampDateFontAutoScale(std::int32_t* pVal) override;
    HRESULT put_StampDateFontAutoScale(std::int32_t newVal) override;
    HRESULT get_StampNameFontAutoScale(std::int32_t* pVal) override;
    HRESULT put_StampNameFontAutoScale(std::int32_t newVal) override;
    HRESULT get_DataText(BSTR* pVal) override;
    HRESULT put_DataText(const BSTR& newVal) override;
    HRESULT get_WatermarkApplication(BSTR* pVal) override;
    HRESULT put_WatermarkApplication(const BSTR& newVal) override;
    HRESULT get_WatermarkTitle(BSTR* pVal) override;
    HRESULT put_WatermarkTitle(const BSTR& newVal) override;
    HRESULT get_WatermarkColor(OLE_COLOR* pVal) override;
    HRESULT put_WatermarkColor(OLE_COLOR newVal) override;
    HRESULT get_Watermark(std::int32_t* pVal) override;
    HRESULT put_Watermark(std::int32_t newVal) override;
    HRESULT get_WatermarkText(BSTR* pVal) override;
    HRESULT put_WatermarkText(const BSTR& newVal) override;
    HRESULT get_WatermarkFont(IFontDisp** pVal) override;
    HRESULT putref_WatermarkFont(IFontDisp* newVal) override;
    HRESULT get_BackgroundPicture(IPictureDisp** pVal) override;
    HRESULT putref_BackgroundPicture(IPictureDisp* newVal) override;
    HRESULT get_BackgroundPictureMode(ImpreskPictureMode* pVal) override;
    HRESULT put_BackgroundPictureMode(ImpreskPictureMode newVal) override;
    HRESULT get_StampCaptionFont2(IFontDisp** pVal) override;
    HRESULT putref_StampCaptionFont2(IFontDisp* newVal) override;
    HRESULT get_StampNameFont2(IFontDisp** pVal) override;
    HRESULT putref_StampNameFont2(IFontDisp* newVal) override;
    HRESULT get_StampCaptionFont3(IFontDisp** pVal) override;
    HRESULT putref_StampCaptionFont3(IFontDisp* newVal) override;
    HRESULT get_StampNameFont3(IFontDisp** pVal) override;
    HRESULT putref_StampNameFont3(IFontDisp* newVal) override;
    HRESULT PrepareFonts(std::int16_t* pnFontsCount) override;
    HRESULT FetchFonts(std::int16_t nIndex, std::int16_t* pnCharSet, BSTR* pbstrFaceName) override;
    HRESULT GetUserDomainName(BSTR* pbstrUserDomainName) override;
    HRESULT GetUserFullName(BSTR* pbstrUserFullName) override;
    HRESULT get_LeftTopCornerPicture(IPictureDisp** pVal) override;
    HRESULT putref_LeftTopCornerPicture(IPictureDisp* newVal) override;
    HRESULT get_LeftBottomCornerPicture(IPictureDisp** pVal) override;
    HRESULT putref_LeftBottomCornerPicture(IPictureDisp* newVal) override;
    HRESULT get_RightTopCornerPicture(IPictureDisp** pVal) override;
    HRESULT putref_RightTopCornerPicture(IPictureDisp* newVal) override;
    HRESULT get_RightBottomCornerPicture(IPictureDisp** pVal) override;
    HRESULT putref_RightBottomCornerPicture(IPictureDisp* newVal) override;
    HRESULT AboutBox() override;

    // IViewObjectEx: Draw reaches DrawOnDevice; one advise sink for view changes.
    HRESULT Draw(std::uint32_t aspect, std::int32_t lindex, Surface* target, const Rect* bounds) override;
    HRESULT SetAdvise(std::uint32_t aspects, std::uint32_t advf, IAdviseSink* sink) override;
    HRESULT GetAdvise(std::uint32_t* aspects, std::uint32_t* advf, IAdviseSink** sink) override;
    HRESULT GetExtent(std::uint32_t aspect, std::int32_t lindex, SIZEL* size) override;
    HRESULT GetViewStatus(std::uint32_t* status) override;

    // IOleInPlaceObjectWindowless, IOleInPlaceActiveObject (IOleWindow of both).
    HRESULT GetWindow(HWND* window) override;
    HRESULT ContextSensitiveHelp(bool enterMode) override;
    HRESULT InPlaceDeactivate() override;
    HRESULT UIDeactivate() override;
    HRESULT SetObjectRects(const Rect* posRect, const Rect* clipRect) override;
    // The mouse messages become the control's events; others are not handled (S_FALSE).
    HRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    HRESULT OnFrameWindowActivate(bool activate) override;
    HRESULT OnDocWindowActivate(bool activate) override;
    HRESULT EnableModeless(bool enable) override;

    // IOleControl
    HRESULT GetControlInfo(CONTROLINFO* info) override;
    HRESULT OnAmbientPropertyChange(DISPID dispid) override;
    HRESULT FreezeEvents(bool freeze) override;

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT GetClientSite(IOleClientSite** site) override;
    HRESULT Close(std::uint32_t saveOption) override;
    // The primary verb opens the property frame in design mode, else activates in place.
    HRESULT DoVerb(std::int32_t verb, IOleClientSite* activeSite, HWND parent, const Rect* posRect) override;
    HRESULT GetUserClassID(CLSID* clsid) override;
    HRESULT SetExtent(std::uint32_t aspect, const SIZEL* size) override;
    HRESULT GetExtent(std::uint32_t aspect, SIZEL* size) override;
    HRESULT Advise(IAdviseSink* sink, std::uint32_t* connection) override;
    HRESULT Unadvise(std::uint32_t connection) override;
    HRESULT GetMiscStatus(std::uint32_t aspect, std::uint32_t* status) override;

    // IPersistStreamInit, IPersistStorage, IPersistPropertyBag over the property map.
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;   // S_OK when the control needs saving, S_FALSE when not
    // A stream whose bytes are damaged or hostile fails with the control left as it was.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, bool clearDirty) override;
    HRESULT GetSizeMax(std::uint64_t* size) override;
    HRESULT InitNew() override;
    HRESULT InitNew(IStorage* storage) override;
    HRESULT Load(IStorage* storage) override;
    HRESULT Save(IStorage* storage, bool sameAsLoad) override;
    HRESULT SaveCompleted(IStorage* storage) override;
    HRESULT HandsOffStorage() override;
    HRESULT Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT Save(IPropertyBag* bag, bool clearDirty, bool saveAllProperties) override;

    // ISpecifyPropertyPages: ImpreskPpg, then the standard font, colour and picture pages.
    HRESULT GetPages(std::vector<CLSID>* pages) override;

    // IQuickActivate
    HRESULT QuickActivate(const QACONTAINER* container, QACONTROL* control) override;
    HRESULT SetContentExtent(const SIZEL* size) override;
    HRESULT GetContentExtent(SIZEL* size) override;

    // IDataObject: no data formats; data-advise connections hear of every property change.
    HRESULT QueryGetData(const FORMATETC* format) override;
    HRESULT DAdvise(const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                    std::uint32_t* connection) override;
    HRESULT DUnadvise(std::uint32_t connection) override;

    // IProvideClassInfo2: the default event interface is _IImpreskCtlEvents.
    HRESULT GetClassInfo(ITypeInfo** info) override;
    HRESULT GetGUID(std::uint32_t kind, GUID* guid) override;

    // The framework's extent (HIMETRIC) and dirty flag.
    SizeL GetExtent() const { return m_sizeExtent; }
    HRESULT SetExtent(const SizeL& size);
    bool RequiresSave() const { return m_bRequiresSave; }
    void SetDirty(bool dirty) { m_bRequiresSave = dirty; }
    const Rect& PositionRect() const { return m_rcPos; }
    bool IsInPlaceActive() const { return m_bInPlaceActive; }

    // Drawing.
    void DrawStamp(Surface& surface, const Rect& rect, ColorRef ink, bool withWatermark);
    void DrawFrameOutline(Surface& surface, const Rect& frame, int radius);
    void DrawWatermark(Surface& surface, Rect rect, ColorRef color);
    void DrawPicture(Surface& surface, IPictureDisp* picture, const Rect& rect, std::int32_t mode, int anchor);
    HRESULT DrawOnDevice(const DrawInfo& di);

    // Text of one band of the seal drawn in picture; no glyph is taller than the picture.
    void DrawTextField(Surface& surface, const Rect& picture, const std::u16string& text, const Rect& band,
                       bool convertSemicolons, bool splitColons, const FontSlots& fonts, std::int32_t autoScale,
                       const Region* region);
    Rect MeasureTextBlock(Surface& surface, const std::u16string& text, const Rect& bounds, bool split,
                          const FontHandles& handles);
    LineSize MeasureTextLine(Surface& surface, const std::array<std::u16string_view, 3>& segments,
                             const FontHandles& handles);
    void DrawTextBlock(Surface& surface, const std::u16string& text, const Rect& block, bool split,
                       const FontHandles& handles);
    LineSize DrawTextLine(Surface& surface, const std::array<std::u16string_view, 3>& segments,
                          const Rect& lineRect, const FontHandles& handles);
    static bool FitTextInFrame(const Region& region, const std::u16string& text, Rect& block, int pad);
    Rect AutoScaleFonts(Surface& surface, bool split, const FontSlots& fonts, const std::u16string& text,
                        const Rect& bounds, const Region& region, int pad, FontHandles& scaled);
    static std::int32_t StampFontToLogFont(IFontDisp* font, zm::gdi::LogFont& lf);
    // The whole-point size AutoScaleFonts tries at percent p of a font of basePoints.
    static std::int32_t ScaledPointSize(std::int32_t basePoints, int percent);
    // The em height in pixels of a font of `points` on a surface of dpiY; at least one pixel,
    // so a size that shrank to 0 points still draws at the smallest size tried.
    static int ScaledPixelHeight(std::int32_t points, int dpiY);

    // Picture output.
    // Draws the seal on the back colour and rebuilds the picture file image; false when
    // the extent gives a picture beyond the size limits (the image is then empty).
    bool RenderStampBitmap();
    // A display-compatible raster of width x height; null when a side is not positive or the
    // raster would exceed the drawing layer's limits.
    std::unique_ptr<zm::gdi::RasterSurface> PrepareStampRaster(int width, int height) const;
    // The picture file image, or its PNG encoding for format 1; empty when there is none.
    std::vector<std::uint8_t> StampDataBytes(std::int32_t format) const;
    const std::vector<std::uint8_t>& PictureFileImage() const { return m_pPictureFileImage; }

    // The extent and frame width in screen pixels.
    int ExtentPixelsX() const;
    int ExtentPixelsY() const;
    int FrameWidthPixels() const;

protected:
    ~ImpreskCtl() override;
    void* QueryOwnInterface(REFIID riid) override;

private:
    // Ask the sinks, store, then tell: the property-notification protocol of every put.
    template <typename Store>
    HRESULT PutProperty(DISPID dispid, Store store);
    HRESULT PutString(DISPID dispid, std::optional<std::u16string>& field, const BSTR& value);
    template <typename T>
    HRESULT PutValue(DISPID dispid, T& field, T value);
    HRESULT GetString(const std::optional<std::u16string>& field, BSTR* out) const;
    template <typename I>
    HRESULT PutRef(DISPID dispid, ComPtr<I>& field, I* value);
    template <typename I>
    static HRESULT GetRef(const ComPtr<I>& field, I** out);
    // The framework's redraw request and the data advise holder's change notice.
    void FireViewChange();
    void SendOnDataChange();
    // The in-place site hears of the new position rectangle after a size put.
    void UpdatePositionFromExtent();

    // Persistence through the control's own IDispatch.
    HRESULT InvokeGet(DISPID dispid, Variant& value);
    HRESULT InvokePut(DISPID dispid, Variant value, bool byRef);
    HRESULT SaveFlattenedFonts(IPropertyBag* bag);

    // The account the process runs under, through the account port: its user name and domain,
    // and the full name its domain knows it by. False when a lookup fails.
    bool LookupProcessAccount(std::u16string& userName, std::u16string& domainName) const;
    bool LookupUserFullName(const std::u16string& userName, const std::u16string& domainName,
                            std::u16string& fullName) const;

    // In-place activation and the mouse.
    HRESULT InPlaceActivate(std::int32_t verb, const Rect* posRect);
    bool AmbientUserMode(bool& userMode);
    bool IsCaptured();
    void SetCaptured(bool capture);
    void FireMouseEvent(DISPID dispid, std::int16_t button, LPARAM lParam);
    static std::int16_t ShiftState();
    // The button a button message is about and whether it presses it.
    bool OnButtonDown(std::int16_t button, LPARAM lParam);
    bool OnButtonUp(std::int16_t button, LPARAM lParam, bool click);

    // Container units: the client site converts when there is one; unsited, HIMETRIC.
    float HimetricToContainer(std::int32_t himetric) const;
    std::int32_t ContainerToHimetric(float value) const;

    ColorRef Translate(OLE_COLOR color) const;
    Region FrameRegion(const Rect& frame, int radius, bool& hasFrame) const;
    static std::u16string Text(const std::optional<std::u16string>& s) { return s.value_or(std::u16string()); }
    // Writes the whole file through a temporary one; without bytes, or when the write fails,
    // removes what was at the path. False when no file was written.
    static bool WriteFileReplacing(const std::string& nativePath, const std::vector<std::uint8_t>& bytes);
    // The enhanced metafile's bytes; empty when it could not be recorded.
    std::vector<std::uint8_t> StampMetafileBytes();

    // The framework's share of the state.
    SizeL m_sizeExtent{1500, 1500};
    SizeL m_sizeNatural{5080, 5080};
    Rect m_rcPos;
    bool m_bRequiresSave = false;
    ConnectionPoint m_cpPropertyNotify;
    ConnectionPoint m_cpEvents;
    ComPtr<IOleClientSite> m_spClientSite;
    ComPtr<IOleInPlaceSite> m_spInPlaceSite;
    ComPtr<IOleInPlaceSiteWindowless> m_spInPlaceSiteWindowless;   // set when windowless
    bool m_bInPlaceActive = false;
    bool m_bWndCaptured = false;   // capture of the control's own window when windowed
    int m_nFreezeEvents = 0;
    ComPtr<IAdviseSink> m_spAdviseSink;          // IViewObject's sink
    std::uint32_t m_nViewAspects = 0;
    std::uint32_t m_nViewAdvf = 0;
    std::vector<std::pair<std::uint32_t, ComPtr<IAdviseSink>>> m_oleAdviseSinks;
    std::uint32_t m_nNextOleAdvise = 1;
    DataAdviseHolder m_dataAdviseHolder;

    // The control's fields, in their order. An absent string (nullopt) reads as empty.
    std::optional<std::u16string> m_bstrCaption;
    ComPtr<IFontDisp> m_pFont;
    OLE_COLOR m_clrForeColor = 0x000020FF;
    OLE_COLOR m_clrBackColor = 0x00FFFFFF;
    std::int16_t m_nPropertyVersion = 2000;
    std::int32_t m_nStampCaptionFontAutoScale = 1;
    std::int32_t m_nStampDateFontAutoScale = 1;
    std::int32_t m_nStampNameFontAutoScale = 1;
    ImpreskType m_nStampType = imkTypeCaptionDateName;
    std::optional<std::u16string> m_bstrStampName;
    std::optional<std::u16string> m_bstrStampDate;
    ImpreskFrame m_nFrameShape = imkFrameRound;
    std::int16_t m_nFrameCornerRoundRate = 20;
    std::int32_t m_nFrameWidth = 50;
    ComPtr<IFontDisp> m_pStampDateFont;
    ComPtr<IFontDisp> m_pStampNameFont;
    ComPtr<IFontDisp> m_pStampCaptionFont2;
    ComPtr<IFontDisp> m_pStampNameFont2;
    ComPtr<IFontDisp> m_pStampCaptionFont3;
    ComPtr<IFontDisp> m_pStampNameFont3;
    std::optional<std::u16string> m_bstrDataText;
    bool m_bLegacyPlatform = false;   // no Windows 9x family here
    std::int32_t m_nWatermark = 0;
    std::optional<std::u16string> m_bstrWatermarkApplication;
    std::optional<std::u16string> m_bstrWatermarkTitle;
    std::optional<std::u16string> m_bstrWatermarkText;
    OLE_COLOR m_clrWatermarkColor = 0x00FF8080;
    ComPtr<IFontDisp> m_pWatermarkFont;
    ComPtr<IPictureDisp> m_pBackgroundPicture;
    ImpreskPictureMode m_nBackgroundPictureMode = imkPictureZoom;
    ComPtr<IPictureDisp> m_pLeftTopCornerPicture;
    ComPtr<IPictureDisp> m_pLeftBottomCornerPicture;
    ComPtr<IPictureDisp> m_pRightTopCornerPicture;
    ComPtr<IPictureDisp> m_pRightBottomCornerPicture;
    std::vector<std::uint8_t> m_pPictureFileImage;
    FontFaceList m_FontFaceList;
};
