// One slide of a presentation (Slide).
#pragma once

#include "host/object_model/shapes.h"

namespace zm::host::powerpoint {

class ISlide : public IHostObject {
public:
    // {12DA6494-94C9-4874-8308-84BA53D1FB7C}
    static constexpr IID iid = MakeGuid(0x12DA6494, 0x94C9, 0x4874,
                                        {0x83, 0x08, 0x84, 0xBA, 0x53, 0xD1, 0xFB, 0x7C});
    using base_type = IHostObject;

    // 1-based position in the presentation.
    virtual std::int32_t SlideIndex() = 0;
    virtual ComPtr<IShapes> Shapes() = 0;

protected:
    ~ISlide() = default;
};

} // namespace zm::host::powerpoint
