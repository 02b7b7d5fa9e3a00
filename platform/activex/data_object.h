// IDataObject: an object's data in formats, and the data-advise connections that hear when
// it changes.
#pragma once

#include "platform/activex/advise_sink.h"
#include "platform/com/unknown.h"

#include <cstdint>

// {0000010E-0000-0000-C000-000000000046}
constexpr IID IID_IDataObject = MakeGuid(0x0000010E, 0x0000, 0x0000,
                                         {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

struct FORMATETC {
    std::uint16_t cfFormat = 0;
    std::uint32_t dwAspect = 1;   // DVASPECT_CONTENT
    std::int32_t lindex = -1;
    std::uint32_t tymed = 0;
};

class IDataObject : public IUnknown {
public:
    static constexpr IID iid = IID_IDataObject;
    // S_OK when the object can give the format, DV_E_FORMATETC when not.
    virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
    virtual HRESULT DAdvise(const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                            std::uint32_t* connection) = 0;
    virtual HRESULT DUnadvise(std::uint32_t connection) = 0;

protected:
    ~IDataObject() = default;
};
