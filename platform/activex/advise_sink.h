// IAdviseSink: what a container hears of an object's view, data and closing.
#pragma once

#include "platform/com/unknown.h"

#include <cstdint>

// {0000010F-0000-0000-C000-000000000046}
constexpr IID IID_IAdviseSink = MakeGuid(0x0000010F, 0x0000, 0x0000,
                                         {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

class IDataObject;

class IAdviseSink : public IUnknown {
public:
    static constexpr IID iid = IID_IAdviseSink;
    // dataObject: the object whose data changed (the sink may ask it for the data).
    virtual void OnDataChange(IDataObject* dataObject) = 0;
    virtual void OnViewChange(std::uint32_t aspect, std::int32_t lindex) = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;

protected:
    ~IAdviseSink() = default;
};
