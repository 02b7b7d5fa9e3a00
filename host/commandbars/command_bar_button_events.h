// What an add-in receives from a button (the button's event interface). Implemented by
// the add-in; raised on the host's user-interface thread.
#pragma once

#include "platform/com/unknown.h"

namespace zm::host {

class ICommandBarButton;

class ICommandBarButtonEvents : public IUnknown {
public:
    // {6565CFFF-D87C-4D9F-BCCA-7F770841EA1A}
    static constexpr IID iid = MakeGuid(0x6565CFFF, 0xD87C, 0x4D9F,
                                        {0xBC, 0xCA, 0x7F, 0x77, 0x08, 0x41, 0xEA, 0x1A});
    using base_type = IUnknown;

    // The user clicked `ctrl`. Setting cancelDefault stops the host's own action.
    // A failure is reported by the host, and the other sinks still receive the click.
    virtual HRESULT Click(ICommandBarButton* ctrl, bool& cancelDefault) = 0;

protected:
    ~ICommandBarButtonEvents() = default;
};

} // namespace zm::host
