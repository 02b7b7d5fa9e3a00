// IViewObject, IViewObject2, IViewObjectEx: drawing an object's view onto a container's surface
// and telling one advise sink when it changes.
#pragma once

#include "platform/activex/advise_sink.h"
#include "platform/activex/ole_types.h"
#include "platform/com/unknown.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/surface.h"

#include <cstdint>

// {0000010D-0000-0000-C000-000000000046}
constexpr IID IID_IViewObject = MakeGuid(0x0000010D, 0x0000, 0x0000,
                                         {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {00000127-0000-0000-C000-000000000046}
constexpr IID IID_IViewObject2 = MakeGuid(0x00000127, 0x0000, 0x0000,
                                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {3AF24292-0C96-11CE-A0CF-00AA00600AB8}
constexpr IID IID_IViewObjectEx = MakeGuid(0x3AF24292, 0x0C96, 0x11CE,
                                           {0xA0, 0xCF, 0x00, 0xAA, 0x00, 0x60, 0x0A, 0xB8});

// View status bits (GetViewStatus).
constexpr std::uint32_t VIEWSTATUS_OPAQUE = 0x1;
constexpr std::uint32_t VIEWSTATUS_SOLIDBKGND = 0x2;

class IViewObject : public IUnknown {
public:
    static constexpr IID iid = IID_IViewObject;
    // Draws the aspect into bounds (units of the target) on target.
    virtual HRESULT Draw(std::uint32_t aspect, std::int32_t lindex, zm::gdi::Surface* target,
                         const zm::gdi::Rect* bounds) = 0;
    // There is room for one sink and no cookie, unlike IOleObject::Advise, so a new sink replaces
    // the last and null clears it.
    virtual HRESULT SetAdvise(std::uint32_t aspects, std::uint32_t advf, IAdviseSink* sink) = 0;
    // A sink handed out carries a reference the caller must release.
    virtual HRESULT GetAdvise(std::uint32_t* aspects, std::uint32_t* advf, IAdviseSink** sink) = 0;

protected:
    ~IViewObject() = default;
};

class IViewObject2 : public IViewObject {
public:
    // Hides the inherited iid. Without it ComObject would match IID_IViewObject here and fail a
    // query for IID_IViewObject2.
    static constexpr IID iid = IID_IViewObject2;
    // Differs from IOleObject::GetExtent by the lindex parameter, so a class with both interfaces
    // has two functions to override.
    virtual HRESULT GetExtent(std::uint32_t aspect, std::int32_t lindex, SIZEL* size) = 0;

protected:
    ~IViewObject2() = default;
};

// ComObject's default lookup tests the iid of each listed interface but not those of its bases, so
// an object listing just this one must override QueryOwnInterface to answer IID_IViewObject and
// IID_IViewObject2 too.
class IViewObjectEx : public IViewObject2 {
public:
    static constexpr IID iid = IID_IViewObjectEx;
    virtual HRESULT GetViewStatus(std::uint32_t* status) = 0;

protected:
    ~IViewObjectEx() = default;
};
