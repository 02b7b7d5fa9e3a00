// IQuickActivate: a container hands a control its site and sinks in one call, and the control
// answers with its status and the cookies of the connections it made.
#pragma once

#include "platform/activex/advise_sink.h"
#include "platform/activex/ole_object.h"
#include "platform/activex/ole_types.h"
#include "platform/com/connection_point_interfaces.h"
#include "platform/com/unknown.h"

#include <cstdint>

// {CF51ED10-62FE-11CF-BF86-00A0C9034836}
constexpr IID IID_IQuickActivate = MakeGuid(0xCF51ED10, 0x62FE, 0x11CF,
                                            {0xBF, 0x86, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0x36});

struct QACONTAINER {
    IOleClientSite* clientSite = nullptr;
    IAdviseSink* adviseSink = nullptr;
    IPropertyNotifySink* propertyNotifySink = nullptr;
    IUnknown* eventSink = nullptr;   // the control's default source interface
};

struct QACONTROL {
    std::uint32_t miscStatus = 0;
    std::uint32_t viewStatus = 0;
    DWORD eventCookie = 0;
    DWORD propertyNotifyCookie = 0;
};

class IQuickActivate : public IUnknown {
public:
    static constexpr IID iid = IID_IQuickActivate;
    virtual HRESULT QuickActivate(const QACONTAINER* container, QACONTROL* control) = 0;
    virtual HRESULT SetContentExtent(const SIZEL* size) = 0;
    virtual HRESULT GetContentExtent(SIZEL* size) = 0;

protected:
    ~IQuickActivate() = default;
};
