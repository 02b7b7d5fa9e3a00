// The host's command bars (CommandBars): its built-in bars ("Standard", "Formatting",
// "Menu Bar", "Tools") and those the add-ins made, kept between runs of the host.
#pragma once

#include "host/commandbars/command_bar.h"

namespace zm::host {

class ICommandBars : public IHostObject {
public:
    // {414CF1CA-B358-4A8F-A6EF-84917802E37E}
    static constexpr IID iid = MakeGuid(0x414CF1CA, 0xB358, 0x4A8F,
                                        {0xA6, 0xEF, 0x84, 0x91, 0x78, 0x02, 0xE3, 0x7E});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // 1-based, in order of creation (built-in bars first); outside raises kErrInvalidCall.
    virtual ComPtr<ICommandBar> Item(std::int32_t index) = 0;
    // The default member: the bar of that name, compared exactly. A name that is not
    // there raises kErrInvalidCall.
    virtual ComPtr<ICommandBar> Item(const std::u16string& name) = 0;
    // A new empty toolbar, floating, visible, named "Custom n"; kept between runs.
    virtual ComPtr<ICommandBar> Add() = 0;

protected:
    ~ICommandBars() = default;
};

} // namespace zm::host
