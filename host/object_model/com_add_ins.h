// The host's COM add-ins (COMAddIns): every add-in registered for the host.
#pragma once

#include "host/object_model/com_add_in.h"

namespace zm::host {

class ICOMAddIns : public IHostObject {
public:
    // {7A56B3C0-055C-4A9D-BCF2-9AC6C6CEAF36}
    static constexpr IID iid = MakeGuid(0x7A56B3C0, 0x055C, 0x4A9D,
                                        {0xBC, 0xF2, 0x9A, 0xC6, 0xC6, 0xCE, 0xAF, 0x36});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // 1-based position; outside 1..Count raises kErrInvalidCall.
    virtual ComPtr<ICOMAddIn> Item(std::int32_t index) = 0;
    // By programmatic identifier, compared without regard to ASCII case; raises
    // kErrInvalidCall when there is none.
    virtual ComPtr<ICOMAddIn> Item(const std::u16string& progId) = 0;

protected:
    ~ICOMAddIns() = default;
};

} // namespace zm::host
