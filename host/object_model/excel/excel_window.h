// The spreadsheet's document window (Window).
#pragma once

#include "host/object_model/host_object.h"

namespace zm::host::excel {

class IWindow : public IHostObject {
public:
    // {93E02211-59C3-4FEA-88FB-282DAFB536DD}
    static constexpr IID iid = MakeGuid(0x93E02211, 0x59C3, 0x4FEA,
                                        {0x88, 0xFB, 0x28, 0x2D, 0xAF, 0xB5, 0x36, 0xDD});
    using base_type = IHostObject;

    // Percent, 10 to 400; a put outside raises kErrObjectDefined.
    virtual double Zoom() = 0;
    virtual void SetZoom(double percent) = 0;

protected:
    ~IWindow() = default;
};

} // namespace zm::host::excel
