// A group frame: a caption around controls placed inside it (their positions are relative to it).
#pragma once

#include "platform/ui/forms/form.h"

namespace zm::forms {

class Frame : public Control {
public:
    Frame(Form& form, std::u16string name) : Control(form, ControlKind::Frame, std::move(name)) {}

    std::u16string Caption() const { Touch(); return m_caption; }
    void Caption(std::u16string value) { Touch(); m_caption = std::move(value); Notify(Property::Caption); }
    std::u16string CaptionText() const override { return m_caption; }
    // Its access key passes the focus to the next control in tab order.
    void UserAccessKey() override { RequireReachable("reach"); Parent().FocusAfter(TabIndex()); }
    void Reset() override { Control::Reset(); m_caption.clear(); }

private:
    std::u16string m_caption;
};

} // namespace zm::forms
