// Selected slides (SlideRange); in the stand-in always the window's current slide.
#pragma once

#include "host/object_model/shapes.h"

namespace zm::host::powerpoint {

class ISlideRange : public IHostObject {
public:
    // {97FBA68F-7B71-4A73-8B5A-4DC1B8F5252C}
    static constexpr IID iid = MakeGuid(0x97FBA68F, 0x7B71, 0x4A73,
                                        {0x8B, 0x5A, 0x4D, 0xC1, 0xB8, 0xF5, 0x25, 0x2C});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // The shapes of the slide (of the single slide; more than one raises kErrInvalidCall).
    virtual ComPtr<IShapes> Shapes() = 0;

protected:
    ~ISlideRange() = default;
};

} // namespace zm::host::powerpoint
