// A label: a caption; its access key passes the focus to the next control in tab order.
#pragma once

#include "platform/ui/forms/form.h"

namespace zm::forms {

class Label : public Control {
public:
    Label(Form& form, std::u16string name) : Control(form, ControlKind::Label, std::move(name)) {}

    std::u16string Caption() const { Touch(); return m_caption; }
    void Caption(std::u16string value)
    {
        Touch();
        if (value == m_caption) return;
        m_caption = std::move(value);
        Notify(Property::Caption);
        Fire(Change);
    }
    std::u16string CaptionText() const override { return m_caption; }
    // Its access key passes the focus to the next control in tab order.
    void UserAccessKey() override { RequireReachable("reach"); Parent().FocusAfter(TabIndex()); }
    void Reset() override { Control::Reset(); m_caption.clear(); }

private:
    std::u16string m_caption;
};

} // namespace zm::forms
