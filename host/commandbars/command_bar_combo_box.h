// A combo box control (CommandBarComboBox).
#pragma once

#include "host/commandbars/command_bar_combo_box_events.h"
#include "host/commandbars/command_bar_control.h"

namespace zm::host {

class ICommandBarComboBox : public ICommandBarControl {
public:
    // {488710EA-0C06-4625-B8F5-30C3EA58E205}
    static constexpr IID iid = MakeGuid(0x488710EA, 0x0C06, 0x4625,
                                        {0xB8, 0xF5, 0x30, 0xC3, 0xEA, 0x58, 0xE2, 0x05});
    using base_type = ICommandBarControl;

    // Removes every item; Text stays.
    virtual void Clear() = 0;
    // Appends an item; items stay in the order added.
    virtual void AddItem(const std::u16string& text) = 0;
    virtual std::int32_t ListCount() = 0;
    // 1-based; outside 1..ListCount raises kErrInvalidCall.
    virtual std::u16string List(std::int32_t index) = 0;
    // The entry shown; a put does not raise Change.
    virtual std::u16string Text() = 0;
    virtual void SetText(const std::u16string& text) = 0;

    virtual std::uint32_t Advise(ComPtr<ICommandBarComboBoxEvents> sink) = 0;
    virtual void Unadvise(std::uint32_t cookie) = 0;

protected:
    ~ICommandBarComboBox() = default;
};

} // namespace zm::host
