// A popup control (CommandBarPopup): a menu item that opens its own bar of items.
#pragma once

#include "host/commandbars/command_bar_control.h"

namespace zm::host {

class ICommandBarPopup : public ICommandBarControl {
public:
    // {2FAEBC29-7C73-43F6-A2B6-0A0246F4186F}
    static constexpr IID iid = MakeGuid(0x2FAEBC29, 0x7C73, 0x43F6,
                                        {0xA2, 0xB6, 0x0A, 0x02, 0x46, 0xF4, 0x18, 0x6F});
    using base_type = ICommandBarControl;

    // The popup's own bar, which takes the items.
    virtual ComPtr<ICommandBar> CommandBar() = 0;

protected:
    ~ICommandBarPopup() = default;
};

} // namespace zm::host
