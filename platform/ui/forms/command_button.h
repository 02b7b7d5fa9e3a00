// A command button: a caption, or a picture without caption. Value True from code fires Click,
// as a click by the user, Enter (the default button) or Esc (the cancel button) does.
#pragma once

#include "platform/ui/forms/picture_box.h"

namespace zm::forms {

class CommandButton : public Control {
public:
    CommandButton(Form& form, std::u16string name) : Control(form, ControlKind::CommandButton, std::move(name)) {}

    std::u16string Caption() const { Touch(); return m_caption; }
    void Caption(std::u16string value) { Touch(); m_caption = std::move(value); Notify(Property::Caption); }
    const PictureBytes& Picture() const { Touch(); return m_picture; }
    void Picture(PictureBytes value) { Touch(); m_picture = std::move(value); Notify(Property::Picture); }
    void Value(bool value) { Touch(); if (value) Fire(Click); }

    std::u16string CaptionText() const override { return m_caption; }
    void UserClick() override;
    void UserAccessKey() override { UserClick(); }
    void Reset() override { Control::Reset(); m_caption.clear(); m_picture.clear(); }

private:
    std::u16string m_caption;
    PictureBytes m_picture;
};

} // namespace zm::forms
