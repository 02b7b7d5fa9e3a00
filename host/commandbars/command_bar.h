// One toolbar, menu bar or popup bar of the host (CommandBar).
#pragma once

#include "host/commandbars/command_bar_controls.h"

namespace zm::host {

class ICommandBar : public IHostObject {
public:
    // {49AB74EF-6E57-4C43-AA61-185AA14C2FB5}
    static constexpr IID iid = MakeGuid(0x49AB74EF, 0x6E57, 0x4C43,
                                        {0xAA, 0x61, 0x18, 0x5A, 0xA1, 0x4C, 0x2F, 0xB5});
    using base_type = IHostObject;

    // The bar's name; a new bar's is "Custom 1", "Custom 2"... Names compare exactly.
    virtual std::u16string Name() = 0;
    virtual void SetName(const std::u16string& name) = 0;
    // MsoBarPosition; 1 docks at the top. A popup's bar is 5 and cannot be moved.
    virtual std::int32_t Position() = 0;
    virtual void SetPosition(std::int32_t position) = 0;
    virtual std::int32_t RowIndex() = 0;
    virtual void SetRowIndex(std::int32_t row) = 0;
    virtual std::int32_t Top() = 0;
    virtual void SetTop(std::int32_t pixels) = 0;
    virtual std::int32_t Left() = 0;
    virtual void SetLeft(std::int32_t pixels) = 0;
    virtual bool Visible() = 0;
    virtual void SetVisible(bool value) = 0;
    // The bar's first control with the tag (exact comparison), among the bar's own
    // controls (not inside its popups); none when there is no such control.
    virtual ComPtr<ICommandBarControl> FindControl(const std::u16string& tag) = 0;
    virtual ComPtr<ICommandBarControls> Controls() = 0;
    // Removes the bar and its controls. A built-in bar raises kErrInvalidCall.
    virtual void Delete() = 0;

protected:
    ~ICommandBar() = default;
};

} // namespace zm::host
