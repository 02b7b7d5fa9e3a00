// In-place activation: the object's window (or its lack), the in-place object and active
// object, and the in-place sites, windowless included (capture, invalidation).
#pragma once

#include "platform/activex/ole_types.h"
#include "platform/com/unknown.h"
#include "platform/gdi/geometry.h"

// {00000114-0000-0000-C000-000000000046}
constexpr IID IID_IOleWindow = MakeGuid(0x00000114, 0x0000, 0x0000,
                                        {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {00000113-0000-0000-C000-000000000046}
constexpr IID IID_IOleInPlaceObject = MakeGuid(0x00000113, 0x0000, 0x0000,
                                               {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {1C2056CC-5EF4-101B-8BC8-00AA003E3B29}
constexpr IID IID_IOleInPlaceObjectWindowless = MakeGuid(0x1C2056CC, 0x5EF4, 0x101B,
                                                         {0x8B, 0xC8, 0x00, 0xAA, 0x00, 0x3E, 0x3B, 0x29});
// {00000117-0000-0000-C000-000000000046}
constexpr IID IID_IOleInPlaceActiveObject = MakeGuid(0x00000117, 0x0000, 0x0000,
                                                     {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {00000119-0000-0000-C000-000000000046}
constexpr IID IID_IOleInPlaceSite = MakeGuid(0x00000119, 0x0000, 0x0000,
                                             {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {922EADA0-3424-11CF-B670-00AA004CD6D8}
constexpr IID IID_IOleInPlaceSiteWindowless = MakeGuid(0x922EADA0, 0x3424, 0x11CF,
                                                       {0xB6, 0x70, 0x00, 0xAA, 0x00, 0x4C, 0xD6, 0xD8});

class IOleWindow : public IUnknown {
public:
    static constexpr IID iid = IID_IOleWindow;
    // E_FAIL for a windowless object.
    virtual HRESULT GetWindow(HWND* window) = 0;
    virtual HRESULT ContextSensitiveHelp(bool enterMode) = 0;

protected:
    ~IOleWindow() = default;
};

class IOleInPlaceObject : public IOleWindow {
public:
    static constexpr IID iid = IID_IOleInPlaceObject;
    virtual HRESULT InPlaceDeactivate() = 0;
    virtual HRESULT UIDeactivate() = 0;
    // posRect: where the object sits in the container, in pixels.
    virtual HRESULT SetObjectRects(const zm::gdi::Rect* posRect, const zm::gdi::Rect* clipRect) = 0;

protected:
    ~IOleInPlaceObject() = default;
};

class IOleInPlaceObjectWindowless : public IOleInPlaceObject {
public:
    static constexpr IID iid = IID_IOleInPlaceObjectWindowless;
    // S_OK when the object handled the message (*result its answer), S_FALSE when not.
    virtual HRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;

protected:
    ~IOleInPlaceObjectWindowless() = default;
};

class IOleInPlaceActiveObject : public IOleWindow {
public:
    static constexpr IID iid = IID_IOleInPlaceActiveObject;
    virtual HRESULT OnFrameWindowActivate(bool activate) = 0;
    virtual HRESULT OnDocWindowActivate(bool activate) = 0;
    virtual HRESULT EnableModeless(bool enable) = 0;

protected:
    ~IOleInPlaceActiveObject() = default;
};

class IOleInPlaceSite : public IOleWindow {
public:
    static constexpr IID iid = IID_IOleInPlaceSite;
    virtual HRESULT CanInPlaceActivate() = 0;     // S_OK allows it
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
    // The object's new place (pixels) after it changed its own size.
    virtual HRESULT OnPosRectChange(const zm::gdi::Rect* posRect) = 0;

protected:
    ~IOleInPlaceSite() = default;
};

class IOleInPlaceSiteWindowless : public IOleInPlaceSite {
public:
    static constexpr IID iid = IID_IOleInPlaceSiteWindowless;
    virtual HRESULT CanWindowlessActivate() = 0;  // S_OK allows it
    // S_OK when the object holds the mouse capture, S_FALSE when not.
    virtual HRESULT GetCapture() = 0;
    virtual HRESULT SetCapture(bool capture) = 0;
    // rect null: the whole object.
    virtual HRESULT InvalidateRect(const zm::gdi::Rect* rect, bool erase) = 0;

protected:
    ~IOleInPlaceSiteWindowless() = default;
};
