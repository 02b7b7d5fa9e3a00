// A control on a command bar (CommandBarControl): what buttons, combo boxes and
// popups share. Conventions: host/object_model/host_object.h. Every member of a
// control that was deleted, or whose bar was deleted, raises kErrObjectDeleted.
#pragma once

#include "host/object_model/host_object.h"

namespace zm::host {

class ICommandBar;

class ICommandBarControl : public IHostObject {
public:
    // {E2234D64-A833-425C-9754-9A681B33ADD1}
    static constexpr IID iid = MakeGuid(0xE2234D64, 0xA833, 0x425C,
                                        {0x97, 0x54, 0x9A, 0x68, 0x1B, 0x33, 0xAD, 0xD1});
    using base_type = IHostObject;

    // MsoControlType: 1 button, 4 combo box, 10 popup.
    virtual std::int32_t Type() = 0;
    virtual bool BeginGroup() = 0;
    virtual void SetBeginGroup(bool value) = 0;
    virtual std::u16string Caption() = 0;
    virtual void SetCaption(const std::u16string& caption) = 0;
    // Kept with the control from one run of the host to the next; FindControl finds
    // the control again by it.
    virtual std::u16string Tag() = 0;
    virtual void SetTag(const std::u16string& tag) = 0;
    // Pixels; a put of 0 or less restores the host's default width.
    virtual std::int32_t Width() = 0;
    virtual void SetWidth(std::int32_t pixels) = 0;
    // "!<ProgId>" routes the control's events to that COM add-in.
    virtual std::u16string OnAction() = 0;
    virtual void SetOnAction(const std::u16string& action) = 0;
    // A disabled control raises no event when executed.
    virtual bool Enabled() = 0;
    virtual void SetEnabled(bool value) = 0;
    // Free text of the add-in, kept with the control from one run to the next.
    virtual std::u16string Parameter() = 0;
    virtual void SetParameter(const std::u16string& value) = 0;
    // The bar that holds the control.
    virtual ComPtr<ICommandBar> Parent() = 0;
    // Removes the control from its bar (and, for a popup, its bar of items).
    virtual void Delete() = 0;
    // Acts as the user's click or choice: a button raises Click, a combo box Change;
    // a popup does nothing. A disabled control does nothing.
    virtual void Execute() = 0;

protected:
    ~ICommandBarControl() = default;
};

} // namespace zm::host
