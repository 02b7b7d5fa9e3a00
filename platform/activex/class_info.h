// IProvideClassInfo and IProvideClassInfo2: an object tells its class description and the
// identifier of its default event interface.
#pragma once

#include "platform/com/unknown.h"

#include <cstdint>

// {B196B283-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_IProvideClassInfo = MakeGuid(0xB196B283, 0xBAB4, 0x101A,
                                               {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});
// {A6BC3AC0-DBAA-11CE-9DE3-00AA004BB851}
constexpr IID IID_IProvideClassInfo2 = MakeGuid(0xA6BC3AC0, 0xDBAA, 0x11CE,
                                                {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51});

constexpr std::uint32_t GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

class IProvideClassInfo : public IUnknown {
public:
    static constexpr IID iid = IID_IProvideClassInfo;
    // The class's type information (platform/com/type_info.h): its interfaces, the default
    // one and the source of its events.
    virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

protected:
    ~IProvideClassInfo() = default;
};

class IProvideClassInfo2 : public IProvideClassInfo {
public:
    static constexpr IID iid = IID_IProvideClassInfo2;
    // E_INVALIDARG for a kind other than GUIDKIND_DEFAULT_SOURCE_DISP_IID.
    virtual HRESULT GetGUID(std::uint32_t kind, GUID* guid) = 0;

protected:
    ~IProvideClassInfo2() = default;
};
