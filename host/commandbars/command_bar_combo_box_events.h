// What an add-in receives from a combo box. Implemented by the add-in; raised on the
// host's user-interface thread.
#pragma once

#include "platform/com/unknown.h"

namespace zm::host {

class ICommandBarComboBox;

class ICommandBarComboBoxEvents : public IUnknown {
public:
    // {DB6A26AC-26B3-4C77-960C-46CC7909D2A1}
    static constexpr IID iid = MakeGuid(0xDB6A26AC, 0x26B3, 0x4C77,
                                        {0x96, 0x0C, 0x46, 0xCC, 0x79, 0x09, 0xD2, 0xA1});
    using base_type = IUnknown;

    // The user picked or typed an entry; ctrl->Text() is it.
    virtual HRESULT Change(ICommandBarComboBox* ctrl) = 0;

protected:
    ~ICommandBarComboBoxEvents() = default;
};

} // namespace zm::host
