// The controls of one bar, in order (CommandBarControls).
#pragma once

#include "host/commandbars/command_bar_control.h"

namespace zm::host {

class ICommandBarControls : public IHostObject {
public:
    // {F80F9CEF-8EB4-46DF-9398-00E9FE4262EC}
    static constexpr IID iid = MakeGuid(0xF80F9CEF, 0x8EB4, 0x46DF,
                                        {0x93, 0x98, 0x00, 0xE9, 0xFE, 0x42, 0x62, 0xEC});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // 1-based; outside 1..Count raises kErrInvalidCall.
    virtual ComPtr<ICommandBarControl> Item(std::int32_t index) = 0;
    // A new control of the type (1 button, 4 combo box, 10 popup) at the end of the
    // bar, not temporary: the host keeps it between runs. Another type raises
    // kErrInvalidCall. The result can be asked for its typed interface.
    virtual ComPtr<ICommandBarControl> Add(std::int32_t type) = 0;

protected:
    ~ICommandBarControls() = default;
};

} // namespace zm::host
