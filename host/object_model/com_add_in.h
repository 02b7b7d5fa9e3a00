// The host's entry for one COM add-in (COMAddIn): what the add-in receives as AddInInst.
#pragma once

#include "host/object_model/host_object.h"

namespace zm::host {

class ICOMAddIn : public IHostObject {
public:
    // {BF2B9722-5EF9-4CD2-BC1F-A0E86EF031FD}
    static constexpr IID iid = MakeGuid(0xBF2B9722, 0x5EF9, 0x4CD2,
                                        {0xBC, 0x1F, 0xA0, 0xE8, 0x6E, 0xF0, 0x31, 0xFD});
    using base_type = IHostObject;

    // The programmatic identifier under which the add-in is registered.
    virtual std::u16string ProgId() = 0;
    // The registry's "Description" value of the add-in.
    virtual std::u16string Description() = 0;
    // True while the add-in is connected.
    virtual bool Connect() = 0;
    // What the add-in chose to expose to other code; none until it sets it.
    virtual ComPtr<IDispatch> Object() = 0;
    virtual void SetObject(ComPtr<IDispatch> object) = 0;

protected:
    ~ICOMAddIn() = default;
};

} // namespace zm::host
