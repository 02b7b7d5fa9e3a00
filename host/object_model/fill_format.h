// The fill of a shape (FillFormat).
#pragma once

#include "host/object_model/host_object.h"

namespace zm::host {

class IFillFormat : public IHostObject {
public:
    // {FA939C67-3085-445D-AF92-73D0F9ABA96F}
    static constexpr IID iid = MakeGuid(0xFA939C67, 0x3085, 0x445D,
                                        {0xAF, 0x92, 0x73, 0xD0, 0xF9, 0xAB, 0xA9, 0x6F});
    using base_type = IHostObject;

    // msoTrue (-1) when the shape's background is filled, msoFalse (0) when not.
    virtual std::int32_t Visible() = 0;
    virtual void SetVisible(std::int32_t value) = 0;

protected:
    ~IFillFormat() = default;
};

} // namespace zm::host
