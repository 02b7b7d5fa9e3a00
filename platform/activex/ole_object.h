// IOleObject and IOleClientSite: an embedded object and the place its container gives it.
#pragma once

#include "platform/activex/advise_sink.h"
#include "platform/activex/ole_types.h"
#include "platform/com/unknown.h"
#include "platform/gdi/geometry.h"

#include <cstdint>

// {00000118-0000-0000-C000-000000000046}
constexpr IID IID_IOleClientSite = MakeGuid(0x00000118, 0x0000, 0x0000,
                                            {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {00000112-0000-0000-C000-000000000046}
constexpr IID IID_IOleObject = MakeGuid(0x00000112, 0x0000, 0x0000,
                                        {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

// Verbs of DoVerb.
constexpr std::int32_t OLEIVERB_PRIMARY = 0;
constexpr std::int32_t OLEIVERB_SHOW = -1;
constexpr std::int32_t OLEIVERB_HIDE = -3;
constexpr std::int32_t OLEIVERB_UIACTIVATE = -4;
constexpr std::int32_t OLEIVERB_INPLACEACTIVATE = -5;
constexpr std::int32_t OLEIVERB_PROPERTIES = -7;

// MiscStatus bits an object reports.
constexpr std::uint32_t OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr std::uint32_t OLEMISC_CANTLINKINSIDE = 0x10;
constexpr std::uint32_t OLEMISC_INSIDEOUT = 0x80;
constexpr std::uint32_t OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr std::uint32_t OLEMISC_SETCLIENTSITEFIRST = 0x20000;

// Ambient properties a control asks its site for (through the site's IDispatch).
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;

constexpr HRESULT OLEOBJ_S_INVALIDVERB = 0x00040180;
constexpr HRESULT OLEOBJ_E_NOVERBS = MakeHresult(0x80040180);

class IOleClientSite : public IUnknown {
public:
    static constexpr IID iid = IID_IOleClientSite;
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(bool show) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

class IOleObject : public IUnknown {
public:
    static constexpr IID iid = IID_IOleObject;
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    virtual HRESULT Close(std::uint32_t saveOption) = 0;
    // verb: OLEIVERB_* or a registered verb; posRect: the object's place in the container, in pixels.
    virtual HRESULT DoVerb(std::int32_t verb, IOleClientSite* activeSite, HWND parent,
                           const zm::gdi::Rect* posRect) = 0;
    virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
    // Sizes in HIMETRIC, for an aspect (DVASPECT_CONTENT).
    virtual HRESULT SetExtent(std::uint32_t aspect, const SIZEL* size) = 0;
    virtual HRESULT GetExtent(std::uint32_t aspect, SIZEL* size) = 0;
    virtual HRESULT Advise(IAdviseSink* sink, std::uint32_t* connection) = 0;
    virtual HRESULT Unadvise(std::uint32_t connection) = 0;
    virtual HRESULT GetMiscStatus(std::uint32_t aspect, std::uint32_t* status) = 0;

protected:
    ~IOleObject() = default;
};
