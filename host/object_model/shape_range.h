// Some shapes of one document, sheet or slide taken together (ShapeRange). The shape
// members read the single shape (see shape.h) and puts apply to each shape.
#pragma once

#include "host/object_model/shape.h"

namespace zm::host {

class IShapeRange : public IShape {
public:
    // {7328E42E-7C1F-4090-84B7-61BB8295B923}
    static constexpr IID iid = MakeGuid(0x7328E42E, 0x7C1F, 0x4090,
                                        {0x84, 0xB7, 0x61, 0xBB, 0x82, 0x95, 0xB9, 0x23});
    using base_type = IShape;

    virtual std::int32_t Count() = 0;
    // 1-based; outside 1..Count raises kErrInvalidCall.
    virtual ComPtr<IShape> Item(std::int32_t index) = 0;

protected:
    ~IShapeRange() = default;
};

} // namespace zm::host
