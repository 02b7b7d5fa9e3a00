// A picture box or an image control: shows a picture (the bytes of a BMP or PNG file).
// An image stretches the picture to its size when Stretch is set.
#pragma once

#include "platform/ui/forms/control.h"

#include <cstdint>
#include <vector>

namespace zm::forms {

using PictureBytes = std::vector<std::uint8_t>;

class PictureBox : public Control {
public:
    // kind: ControlKind::PictureBox or ControlKind::Image.
    PictureBox(Form& form, std::u16string name, ControlKind kind = ControlKind::PictureBox)
        : Control(form, kind, std::move(name)) {}

    const PictureBytes& Picture() const { Touch(); return m_picture; }
    void Picture(PictureBytes value) { Touch(); m_picture = std::move(value); Notify(Property::Picture); }
    bool Stretch() const { Touch(); return m_stretch; }
    void Stretch(bool value) { Touch(); m_stretch = value; Notify(Property::Picture); }
    void Reset() override { Control::Reset(); m_picture.clear(); m_stretch = false; }

private:
    PictureBytes m_picture;
    bool m_stretch = false;
};

} // namespace zm::forms
