// A container's site for the seal control: client site, control site with a unit conversion,
// windowless in-place site, ambient user mode, and sinks that record view, data and events.
#pragma once

#include "control/ImpreskCtl.h"

#include "platform/com/com_object.h"

#include <string>
#include <vector>

// Plays the container's side for the seal control, so that its calls can be checked without a real
// host. TestSite answers the site calls from public fields a test sets, such as the conversion
// factor and the windowless and user mode switches, and keeps counts, capture and rectangles for
// the test to read. RecordingAdviseSink counts view and data changes, and RecordingEvents keeps
// each event with its arguments. None of them calls back into the control.
class TestSite : public ComObject<IOleClientSite, IOleControlSite, IOleInPlaceSiteWindowless, IDispatch> {
public:
    // Container units per HIMETRIC; 0: the container cannot convert.
    float unitsPerHimetric = 0;
    bool windowless = true;
    bool userMode = true;
    bool captured = false;
    int invalidated = 0;
    int propertyFrames = 0;
    std::vector<zm::gdi::Rect> posRectChanges;

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // Both are base interfaces of the windowless site. One pointer serves for the two, as
        // IOleInPlaceSite derives from IOleWindow, and the reference taken belongs to the caller.
        if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow) {
            *ppv = static_cast<IOleInPlaceSite*>(this);
            AddRef();
            return S_OK;
        }
        // Hides only the windowless interface, so a control can still get the plain in-place site.
        // A failed query must leave a null pointer.
        if (riid == IID_IOleInPlaceSiteWindowless && !windowless) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return ComObject::QueryInterface(riid, ppv);
    }

    // IOleClientSite
    HRESULT SaveObject() override { return S_OK; }
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(bool) override { return S_OK; }
    HRESULT RequestNewObjectLayout() override { return S_OK; }
    // IOleControlSite
    HRESULT OnControlInfoChanged() override { return S_OK; }
    HRESULT TransformCoords(POINTL* himetric, POINTF* container, std::uint32_t flags) override
    {
        // Besides playing a container that cannot convert, this keeps the divisions below from
        // meeting zero.
        if (unitsPerHimetric == 0) return E_NOTIMPL;
        if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
            container->x = float(himetric->x * double(unitsPerHimetric));
            container->y = float(himetric->y * double(unitsPerHimetric));
        } else {
            // Adding 0.5 before the cut to an integer rounds a positive value to the nearest: with
            // 2 units per HIMETRIC, 5 container units give 2.5 + 0.5 = 3.
            himetric->x = std::int32_t(container->x / double(unitsPerHimetric) + 0.5);
            himetric->y = std::int32_t(container->y / double(unitsPerHimetric) + 0.5);
        }
        return S_OK;
    }
    HRESULT ShowPropertyFrame() override
    {
        // The S_OK below tells the control that the container has shown the property pages itself.
        ++propertyFrames;
        return S_OK;
    }
    // IOleInPlaceSiteWindowless
    HRESULT GetWindow(HWND* w) override
    {
        *w = 1;
        return S_OK;
    }
    HRESULT ContextSensitiveHelp(bool) override { return E_NOTIMPL; }
    HRESULT CanInPlaceActivate() override { return S_OK; }
    HRESULT OnInPlaceActivate() override { return S_OK; }
    HRESULT OnInPlaceDeactivate() override { return S_OK; }
    HRESULT OnPosRectChange(const zm::gdi::Rect* r) override
    {
        posRectChanges.push_back(*r);
        return S_OK;
    }
    HRESULT CanWindowlessActivate() override { return S_OK; }
    // S_FALSE also counts as success in COM, so a caller must compare with S_OK to learn whether
    // the capture is held.
    HRESULT GetCapture() override { return captured ? S_OK : S_FALSE; }
    HRESULT SetCapture(bool c) override
    {
        captured = c;
        return S_OK;
    }
    HRESULT InvalidateRect(const zm::gdi::Rect*, bool) override
    {
        ++invalidated;
        return S_OK;
    }
    // IDispatch: the ambient properties.
    HRESULT GetTypeInfoCount(unsigned* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const std::vector<std::u16string>&, LCID, std::vector<DISPID>&) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, std::uint16_t, DispParams&, Variant* result, ExcepInfo*,
                   unsigned*) override
    {
        // User mode is the one ambient property offered, and result must not be null when it is
        // asked for.
        if (dispid != DISPID_AMBIENT_USERMODE) return DISP_E_MEMBERNOTFOUND;
        *result = Variant(userMode);
        return S_OK;
    }
};

class RecordingAdviseSink : public ComObject<IAdviseSink> {
public:
    int viewChanges = 0;
    int dataChanges = 0;
    void OnDataChange(IDataObject*) override { ++dataChanges; }
    void OnViewChange(std::uint32_t, std::int32_t) override { ++viewChanges; }
    void OnSave() override {}
    void OnClose() override {}
};

// The control's event interface: every call recorded with its arguments.
class RecordingEvents : public ComObject<IDispatch> {
public:
    struct Call {
        DISPID dispid;
        std::vector<Variant> args;
    };
    std::vector<Call> calls;

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // An event source may ask for its own event interface. That is a dispinterface, called
        // through Invoke, so the plain IDispatch pointer serves for it.
        if (riid == DIID__IImpreskCtlEvents) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return ComObject::QueryInterface(riid, ppv);
    }
    HRESULT GetTypeInfoCount(unsigned* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const std::vector<std::u16string>&, LCID, std::vector<DISPID>&) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, std::uint16_t, DispParams& params, Variant*, ExcepInfo*,
                   unsigned*) override
    {
        Call call{dispid, {}};
        // The arguments belong to the caller and may be gone after the call, so their values are
        // kept and not the pointers.
        for (Variant* v : params.args) call.args.push_back(*v);
        calls.push_back(std::move(call));
        return S_OK;
    }
};
