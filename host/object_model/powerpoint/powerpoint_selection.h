// The selection of a presentation window (Selection).
#pragma once

#include "host/object_model/powerpoint/powerpoint_slide_range.h"
#include "host/object_model/shape_range.h"

namespace zm::host::powerpoint {

class ISelection : public IHostObject {
public:
    // {C3B4689E-3106-4E0C-8A72-802AFD0B8CA5}
    static constexpr IID iid = MakeGuid(0xC3B4689E, 0x3106, 0x4E0C,
                                        {0x8A, 0x72, 0x80, 0x2A, 0xFD, 0x0B, 0x8C, 0xA5});
    using base_type = IHostObject;

    // The current slide.
    virtual ComPtr<ISlideRange> SlideRange() = 0;
    // The selected shapes; kErrNothingSelected when no shape is selected.
    virtual ComPtr<IShapeRange> ShapeRange() = 0;

protected:
    ~ISelection() = default;
};

} // namespace zm::host::powerpoint
