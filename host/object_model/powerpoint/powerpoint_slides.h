// The slides of a presentation in order (Slides).
#pragma once

#include "host/object_model/powerpoint/powerpoint_slide.h"

namespace zm::host::powerpoint {

class ISlides : public IHostObject {
public:
    // {9D1164C9-4A6D-46B5-A73D-BDDA0730A52F}
    static constexpr IID iid = MakeGuid(0x9D1164C9, 0x4A6D, 0x46B5,
                                        {0xA7, 0x3D, 0xBD, 0xDA, 0x07, 0x30, 0xA5, 0x2F});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // 1-based; outside 1..Count raises kErrInvalidCall.
    virtual ComPtr<ISlide> Item(std::int32_t index) = 0;

protected:
    ~ISlides() = default;
};

} // namespace zm::host::powerpoint
