// A smart tag's property bag (ISmartTagProperties): keys and values a recognizer
// attaches to a tag it commits. Implemented by the host.
#pragma once

#include "platform/com/unknown.h"

#include <string>

namespace zm::host {

class ISmartTagProperties : public IDispatch {
public:
    // {457A4AA2-3C04-4832-A647-77FB540CFE6E}
    static constexpr IID iid = MakeGuid(0x457A4AA2, 0x3C04, 0x4832,
                                        {0xA6, 0x47, 0x77, 0xFB, 0x54, 0x0C, 0xFE, 0x6E});
    using base_type = IDispatch;

    // The value of the key, "" when there is none.
    virtual HRESULT Read(const std::u16string& key, std::u16string* value) = 0;
    // Sets or replaces the key's value.
    virtual HRESULT Write(const std::u16string& key, const std::u16string& value) = 0;
    virtual HRESULT get_Count(std::int32_t* count) = 0;
    // 1-based; outside 1..Count gives E_INVALIDARG.
    virtual HRESULT get_KeyFromIndex(std::int32_t index, std::u16string* key) = 0;
    virtual HRESULT get_ValueFromIndex(std::int32_t index, std::u16string* value) = 0;

protected:
    ~ISmartTagProperties() = default;
};

} // namespace zm::host
