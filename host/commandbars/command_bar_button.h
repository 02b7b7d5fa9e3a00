// A button control (CommandBarButton), on a toolbar or as a menu item.
#pragma once

#include "host/commandbars/command_bar_button_events.h"
#include "host/commandbars/command_bar_control.h"
#include "platform/com/variant.h"

namespace zm::host {

class ICommandBarButton : public ICommandBarControl {
public:
    // {C40A9FF1-1A0E-452B-B5E5-2F7E9AB7F2ED}
    static constexpr IID iid = MakeGuid(0xC40A9FF1, 0x1A0E, 0x452B,
                                        {0xB5, 0xE5, 0x2F, 0x7E, 0x9A, 0xB7, 0xF2, 0xED});
    using base_type = ICommandBarControl;

    // MsoButtonStyle: 1 icon only, 2 caption only.
    virtual std::int32_t Style() = 0;
    virtual void SetStyle(std::int32_t style) = 0;
    // A built-in face number; putting one drops a pasted face. 0: no face.
    virtual std::int32_t FaceId() = 0;
    virtual void SetFaceId(std::int32_t faceId) = 0;
    // Makes the bitmap on the clipboard the button's face, kept from one run to the
    // next. Raises kErrObjectDefined (and changes nothing) when the clipboard holds no
    // bitmap or cannot be opened; the caller may try again.
    virtual void PasteFace() = 0;
    // The pasted face as the clipboard gave it (DIB bytes); empty when none.
    virtual ByteArray Face() = 0;
    // MsoButtonState: 0 up, -1 down (a check mark on a menu item).
    virtual std::int32_t State() = 0;
    virtual void SetState(std::int32_t state) = 0;

    // Event connection: the sink receives Click until Unadvise. Returns a cookie > 0.
    // The button holds a counted reference to the sink.
    virtual std::uint32_t Advise(ComPtr<ICommandBarButtonEvents> sink) = 0;
    virtual void Unadvise(std::uint32_t cookie) = 0;

protected:
    ~ICommandBarButton() = default;
};

} // namespace zm::host
