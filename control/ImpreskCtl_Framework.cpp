// ImpreskCtl: the control contract a container drives: site, extent, verbs, in-place
// activation (windowless or in a window of its own), view and data advise, quick activation,
// property pages, class information, and the mouse messages that become the control's events.
#include "control/ImpreskCtl.h"

#include "control/impresk_type_library.h"
#include "control/stamp_layout.h"

#include "platform/system/key_state.h"

#include <algorithm>

namespace {

// Recompose on resize, can't link inside, inside-out, activate when visible, set client site first.
constexpr std::uint32_t kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                      OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

namespace EventDispId = ImpreskEventDispId;

// The values are separate bits, so a mouse move can report several buttons at once: left and right
// together give 3.
constexpr std::int16_t kButtonLeft = 1;
constexpr std::int16_t kButtonRight = 2;
constexpr std::int16_t kButtonMiddle = 4;

} // namespace

// ---- redraw and data-change notices ----

void ImpreskCtl::FireViewChange()
{
    // An active control reports through its in-place site and an inactive one through the view
    // sink, never through both.
    if (m_bInPlaceActive) {
        if (m_spInPlaceSiteWindowless) m_spInPlaceSiteWindowless->InvalidateRect(&m_rcPos, true);
        // A windowed control repaints its own window, which the window layer draws through Draw.
        return;
    }
    // The index -1 stands for the whole view.
    if (m_spAdviseSink) m_spAdviseSink->OnViewChange(DVASPECT_CONTENT, -1);
}

void ImpreskCtl::SendOnDataChange()
{
    m_dataAdviseHolder.SendOnDataChange(static_cast<IDataObject*>(this));
}

// Keeps the top left corner and moves the other two edges: with left at 10 and an extent 80 pixels
// wide, right becomes 90. While active, the site is told as well; it may answer through
// SetObjectRects, which overwrites m_rcPos.
void ImpreskCtl::UpdatePositionFromExtent()
{
    m_rcPos.right = m_rcPos.left + ExtentPixelsX();
    m_rcPos.bottom = m_rcPos.top + ExtentPixelsY();
    if (m_bInPlaceActive && m_spInPlaceSite) m_spInPlaceSite->OnPosRectChange(&m_rcPos);
}

// ---- IViewObjectEx ----

HRESULT ImpreskCtl::Draw(std::uint32_t aspect, std::int32_t, Surface* target, const Rect* bounds)
{
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!target) return E_INVALIDARG;
    DrawInfo di;
    di.target = target;
    // Without bounds from the caller, the seal is drawn at the control's current position.
    di.bounds = bounds ? *bounds : m_rcPos;
    return DrawOnDevice(di);
}

// There is one view sink at a time: a new one replaces the old one, and a null sink ends the
// notices.
HRESULT ImpreskCtl::SetAdvise(std::uint32_t aspects, std::uint32_t advf, IAdviseSink* sink)
{
    m_nViewAspects = aspects;
    m_nViewAdvf = advf;
    m_spAdviseSink = ComPtr<IAdviseSink>(sink);
    return S_OK;
}

HRESULT ImpreskCtl::GetAdvise(std::uint32_t* aspects, std::uint32_t* advf, IAdviseSink** sink)
{
    if (aspects) *aspects = m_nViewAspects;
    if (advf) *advf = m_nViewAdvf;
    // Detaching a temporary copy hands the caller a reference of its own to release, while the
    // control keeps the one it holds.
    if (sink) *sink = ComPtr<IAdviseSink>(m_spAdviseSink).Detach();
    return S_OK;
}

HRESULT ImpreskCtl::GetExtent(std::uint32_t aspect, std::int32_t, SIZEL* size)
{
    // Both interfaces declare a GetExtent; the index is dropped and the IOleObject version does
    // the checks and the work.
    return GetExtent(aspect, size);
}

HRESULT ImpreskCtl::GetViewStatus(std::uint32_t* status)
{
    if (!status) return E_POINTER;
    *status = 0;   // the seal leaves the background outside its frame as it is
    return S_OK;
}

// ---- IOleInPlaceObjectWindowless, IOleInPlaceActiveObject ----

HRESULT ImpreskCtl::GetWindow(HWND* window)
{
    if (!window) return E_POINTER;
    *window = 0;
    return E_FAIL;   // no window of the window layer exists yet
}

HRESULT ImpreskCtl::ContextSensitiveHelp(bool) { return E_NOTIMPL; }

// Safe to call when inactive, so Close and the hide verb need no check of their own.
HRESULT ImpreskCtl::InPlaceDeactivate()
{
    if (!m_bInPlaceActive) return S_OK;
    m_bInPlaceActive = false;
    m_bWndCaptured = false;
    // The members are cleared before the site is told, so a call back into the control finds it
    // inactive and returns early. The local pointer keeps the site alive until the notice is sent.
    ComPtr<IOleInPlaceSite> site = m_spInPlaceSite;
    m_spInPlaceSite = nullptr;
    m_spInPlaceSiteWindowless = nullptr;
    if (site) site->OnInPlaceDeactivate();
    return S_OK;
}

HRESULT ImpreskCtl::UIDeactivate() { return S_OK; }

// The clip rectangle is not used. The stored position also serves as the origin for mouse event
// coordinates and as the area tested for a click.
HRESULT ImpreskCtl::SetObjectRects(const Rect* posRect, const Rect*)
{
    if (!posRect) return E_POINTER;
    m_rcPos = *posRect;
    return S_OK;
}

HRESULT ImpreskCtl::OnFrameWindowActivate(bool) { return S_OK; }
HRESULT ImpreskCtl::OnDocWindowActivate(bool) { return S_OK; }
HRESULT ImpreskCtl::EnableModeless(bool) { return S_OK; }

// ---- IOleControl ----

HRESULT ImpreskCtl::GetControlInfo(CONTROLINFO* info)
{
    if (!info) return E_POINTER;
    *info = CONTROLINFO{};
    return S_OK;
}

HRESULT ImpreskCtl::OnAmbientPropertyChange(DISPID) { return S_OK; }

HRESULT ImpreskCtl::FreezeEvents(bool freeze)
{
    // A count rather than a flag, so freezes nest: after two freezes and one thaw events are still
    // held back. An extra thaw stops at 0 instead of going negative, which would swallow the next
    // freeze.
    m_nFreezeEvents = freeze ? m_nFreezeEvents + 1 : std::max(0, m_nFreezeEvents - 1);
    return S_OK;
}

// ---- IOleObject ----

HRESULT ImpreskCtl::SetClientSite(IOleClientSite* site)
{
    m_spClientSite = ComPtr<IOleClientSite>(site);
    return S_OK;
}

HRESULT ImpreskCtl::GetClientSite(IOleClientSite** site)
{
    if (!site) return E_POINTER;
    *site = ComPtr<IOleClientSite>(m_spClientSite).Detach();
    return S_OK;
}

HRESULT ImpreskCtl::Close(std::uint32_t)
{
    // Deactivation comes first, so sinks hear of the close when the control is no longer active in
    // its site.
    InPlaceDeactivate();
    // Works on a copy because a sink may call Unadvise from OnClose, which would invalidate the
    // iteration over the member. The copy also keeps every sink alive until the loop ends.
    std::vector<std::pair<std::uint32_t, ComPtr<IAdviseSink>>> sinks = m_oleAdviseSinks;
    for (auto& [id, sink] : sinks) sink->OnClose();
    return S_OK;
}

// The return value says whether the site answered; userMode is written only then, so a caller's
// preset value survives a missing site, a failed call or an answer that is not a boolean.
bool ImpreskCtl::AmbientUserMode(bool& userMode)
{
    ComPtr<IDispatch> ambient = m_spClientSite ? m_spClientSite.As<IDispatch>() : nullptr;
    if (!ambient) return false;
    Variant value;
    DispParams none;
    if (FAILED(ambient->Invoke(DISPID_AMBIENT_USERMODE, GUID_NULL, 0x0400, DISPATCH_PROPERTYGET, none, &value,
                               nullptr, nullptr)) ||
        value.vt() != VT_BOOL)
        return false;
    userMode = value.boolVal() != VARIANT_FALSE;
    return true;
}

HRESULT ImpreskCtl::DoVerb(std::int32_t verb, IOleClientSite* activeSite, HWND, const Rect* posRect)
{
    // The verb's site only fills a gap; a site set earlier through SetClientSite stays.
    if (activeSite && !m_spClientSite) m_spClientSite = ComPtr<IOleClientSite>(activeSite);
    bool userMode = true;
    // A site that does not answer counts as run mode.
    const bool designMode = AmbientUserMode(userMode) && !userMode;
    // The primary verb depends on the mode: at design time it opens the property frame, otherwise
    // it activates the control below.
    if (verb == OLEIVERB_PROPERTIES || (verb == OLEIVERB_PRIMARY && designMode)) {
        ComPtr<IOleControlSite> site = m_spClientSite ? m_spClientSite.As<IOleControlSite>() : nullptr;
        return site ? site->ShowPropertyFrame() : E_NOTIMPL;
    }
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
        return InPlaceActivate(verb, posRect);
    case OLEIVERB_HIDE:
        return InPlaceDeactivate();
    default:
        // An unknown positive verb gets a success code meaning the verb was invalid, while an
        // unsupported negative one, from OLE's predefined range, fails.
        return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
    }
}

HRESULT ImpreskCtl::InPlaceActivate(std::int32_t, const Rect* posRect)
{
    // When already active, the call succeeds at once and posRect is ignored; a new position
    // arrives through SetObjectRects.
    if (m_bInPlaceActive) return S_OK;
    if (!m_spClientSite) return E_UNEXPECTED;
    ComPtr<IOleInPlaceSite> site = m_spClientSite.As<IOleInPlaceSite>();
    if (!site) return E_NOINTERFACE;
    // Compared with S_OK because a site refuses with S_FALSE, which FAILED would let pass.
    if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
    ComPtr<IOleInPlaceSiteWindowless> windowless = m_spClientSite.As<IOleInPlaceSiteWindowless>();
    // Windowless activation is optional. A site that lacks the interface or declines leaves this
    // pointer null, and the redraw and capture code then takes the windowed path.
    if (windowless && windowless->CanWindowlessActivate() != S_OK) windowless = nullptr;
    m_spInPlaceSite = site;
    m_spInPlaceSiteWindowless = windowless;
    // The sites, the flag and the position are all set before OnInPlaceActivate, so a site that
    // calls back during the notice meets an active control.
    m_bInPlaceActive = true;
    if (posRect) m_rcPos = *posRect;
    site->OnInPlaceActivate();
    return S_OK;
}

HRESULT ImpreskCtl::GetUserClassID(CLSID* clsid) { return GetClassID(clsid); }

HRESULT ImpreskCtl::SetExtent(std::uint32_t aspect, const SIZEL* size)
{
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    return SetExtent(*size);
}

HRESULT ImpreskCtl::GetExtent(std::uint32_t aspect, SIZEL* size)
{
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *size = m_sizeExtent;
    return S_OK;
}

HRESULT ImpreskCtl::Advise(IAdviseSink* sink, std::uint32_t* connection)
{
    // Cleared first, so a call refused for a null sink does not leave an old number with the
    // caller.
    if (connection) *connection = 0;
    if (!sink || !connection) return E_INVALIDARG;
    *connection = m_nNextOleAdvise++;
    // The number comes from a running counter, not from the position in the list, so erasing one
    // entry leaves the other connections valid.
    m_oleAdviseSinks.emplace_back(*connection, ComPtr<IAdviseSink>(sink));
    return S_OK;
}

HRESULT ImpreskCtl::Unadvise(std::uint32_t connection)
{
    auto it = std::find_if(m_oleAdviseSinks.begin(), m_oleAdviseSinks.end(),
                           [&](const auto& c) { return c.first == connection; });
    if (it == m_oleAdviseSinks.end()) return OLE_E_NOCONNECTION;
    m_oleAdviseSinks.erase(it);
    return S_OK;
}

HRESULT ImpreskCtl::GetMiscStatus(std::uint32_t, std::uint32_t* status)
{
    if (!status) return E_POINTER;
    *status = kMiscStatus;
    return S_OK;
}

// ---- ISpecifyPropertyPages, IQuickActivate, IDataObject, IProvideClassInfo2 ----

HRESULT ImpreskCtl::GetPages(std::vector<CLSID>* pages)
{
    if (!pages) return E_POINTER;
    *pages = {CLSID_ImpreskPpg, CLSID_StockFontPage, CLSID_StockColorPage, CLSID_StockPicturePage};
    return S_OK;
}

// Does in one call what a container otherwise does step by step: sets the site, connects the sinks
// and asks for the status values.
HRESULT ImpreskCtl::QuickActivate(const QACONTAINER* container, QACONTROL* control)
{
    if (!container || !control) return E_POINTER;
    *control = QACONTROL{};
    // The site goes first, before any sink is connected, in line with the set-client-site-first
    // flag in kMiscStatus.
    SetClientSite(container->clientSite);
    if (container->adviseSink) SetAdvise(DVASPECT_CONTENT, 0, container->adviseSink);
    // A sink the container does not supply is skipped, and its cookie keeps the value from the
    // reset above.
    if (container->propertyNotifySink)
        m_cpPropertyNotify.Advise(container->propertyNotifySink, &control->propertyNotifyCookie);
    if (container->eventSink) m_cpEvents.Advise(container->eventSink, &control->eventCookie);
    control->miscStatus = kMiscStatus;
    return GetViewStatus(&control->viewStatus);
}

HRESULT ImpreskCtl::SetContentExtent(const SIZEL* size) { return SetExtent(DVASPECT_CONTENT, size); }
HRESULT ImpreskCtl::GetContentExtent(SIZEL* size) { return GetExtent(DVASPECT_CONTENT, size); }

// No data format is offered, yet DAdvise still accepts sinks, so a container can learn of changes
// through SendOnDataChange.
HRESULT ImpreskCtl::QueryGetData(const FORMATETC*) { return DV_E_FORMATETC; }

HRESULT ImpreskCtl::DAdvise(const FORMATETC*, std::uint32_t, IAdviseSink* sink, std::uint32_t* connection)
{
    return m_dataAdviseHolder.Advise(sink, connection);
}

HRESULT ImpreskCtl::DUnadvise(std::uint32_t connection) { return m_dataAdviseHolder.Unadvise(connection); }

HRESULT ImpreskCtl::GetClassInfo(ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = TypeInfoOfGuid(impresk::ImpreskTypeLib().Get(), CLSID_ImpreskCtl).Detach();
    // A type library lookup that finds nothing leaves a null pointer, which is turned into an
    // error here.
    return *info ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT ImpreskCtl::GetGUID(std::uint32_t kind, GUID* guid)
{
    if (!guid) return E_POINTER;
    *guid = GUID_NULL;
    // Only the default event interface can be asked for; any other kind fails with GUID_NULL
    // already stored.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = DIID__IImpreskCtlEvents;
    return S_OK;
}

// ---- mouse messages and events ----

bool ImpreskCtl::IsCaptured()
{
    if (!m_bInPlaceActive) return false;
    // The site answers S_FALSE when the control lacks the capture, so only S_OK counts.
    if (m_spInPlaceSiteWindowless) return m_spInPlaceSiteWindowless->GetCapture() == S_OK;
    return m_bWndCaptured;
}

// Without a window the site owns the capture; otherwise the control just records it in a flag,
// which InPlaceDeactivate also clears.
void ImpreskCtl::SetCaptured(bool capture)
{
    if (!m_bInPlaceActive) return;
    if (m_spInPlaceSiteWindowless) m_spInPlaceSiteWindowless->SetCapture(capture);
    else m_bWndCaptured = capture;
}

std::int16_t ImpreskCtl::ShiftState()
{
    using zm::system::Key;
    std::shared_ptr<zm::system::KeyState> keys = zm::system::KeyState::Current();
    // Builds the usual bit mask of 1 for Shift, 2 for Ctrl and 4 for Alt, so Shift with Alt gives
    // 5.
    std::int16_t shift = 0;
    if (keys->IsDown(Key::Shift)) shift |= 1;
    if (keys->IsDown(Key::Ctrl)) shift |= 2;
    if (keys->IsDown(Key::Alt)) shift |= 4;
    return shift;
}

void ImpreskCtl::FireMouseEvent(DISPID dispid, std::int16_t button, LPARAM lParam)
{
    // Events that occur while frozen are dropped, not queued for later.
    if (m_nFreezeEvents > 0) return;
    // Message coordinates become relative to the control: a point at (110, 60) with the control at
    // (100, 50) is reported as (10, 10).
    const std::int32_t x = PointXOf(lParam) - m_rcPos.left;
    const std::int32_t y = PointYOf(lParam) - m_rcPos.top;
    m_cpEvents.FireEvent(dispid, {Variant(button), Variant(ShiftState()), Variant(x), Variant(y)});
}

bool ImpreskCtl::OnButtonDown(std::int16_t button, LPARAM lParam)
{
    // A second button may go down while the first still holds the capture, so the old capture is
    // released before a new one is taken. Holding it lets a release outside the control still
    // arrive.
    if (IsCaptured()) SetCaptured(false);
    SetCaptured(true);
    FireMouseEvent(EventDispId::MouseDown, button, lParam);
    return true;
}

bool ImpreskCtl::OnButtonUp(std::int16_t button, LPARAM lParam, bool click)
{
    // MouseUp is fired only if the capture is held, so a press that began elsewhere and ends over
    // the control produces none.
    if (IsCaptured()) {
        SetCaptured(false);
        FireMouseEvent(EventDispId::MouseUp, button, lParam);
    }
    // With the capture held, a release can arrive from outside the control, so the position is
    // tested before Click. The freeze test is repeated because Click does not go through
    // FireMouseEvent; when both fire, Click follows MouseUp.
    if (click && m_nFreezeEvents == 0) {
        const int x = PointXOf(lParam), y = PointYOf(lParam);
        // The edges count as inside.
        if (x >= m_rcPos.left && x <= m_rcPos.right && y >= m_rcPos.top && y <= m_rcPos.bottom)
            m_cpEvents.FireEvent(EventDispId::Click);
    }
    return true;
}

// S_OK means the message was handled and S_FALSE leaves it to the caller. Only the left button
// asks OnButtonUp for a Click.
HRESULT ImpreskCtl::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (result) *result = 0;
    switch (msg) {
    case WM_LBUTTONDOWN: OnButtonDown(kButtonLeft, lParam); return S_OK;
    case WM_LBUTTONUP: OnButtonUp(kButtonLeft, lParam, true); return S_OK;
    case WM_RBUTTONDOWN: OnButtonDown(kButtonRight, lParam); return S_OK;
    case WM_RBUTTONUP: OnButtonUp(kButtonRight, lParam, false); return S_OK;
    case WM_MBUTTONDOWN: OnButtonDown(kButtonMiddle, lParam); return S_OK;
    case WM_MBUTTONUP: OnButtonUp(kButtonMiddle, lParam, false); return S_OK;
    case WM_MOUSEMOVE: {
        // For a move, wParam lists the buttons held down, so the event can carry several or 0 for
        // none.
        std::int16_t buttons = 0;
        if (wParam & MK_LBUTTON) buttons |= kButtonLeft;
        if (wParam & MK_RBUTTON) buttons |= kButtonRight;
        if (wParam & MK_MBUTTON) buttons |= kButtonMiddle;
        FireMouseEvent(EventDispId::MouseMove, buttons, lParam);
        return S_OK;
    }
    default:
        return S_FALSE;
    }
}
