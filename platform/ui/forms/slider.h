// A horizontal or vertical slider with Min, Max and Value. Value set from code fires Change
// inside the assignment; a move by the user fires Scroll, then Change. A value outside
// Min to Max raises invalid property value (380).
#pragma once

#include "platform/ui/forms/control.h"

namespace zm::forms {

enum class Orientation { Horizontal, Vertical };

class Slider : public Control {
public:
    Slider(Form& form, std::u16string name) : Control(form, ControlKind::Slider, std::move(name)) {}

    Orientation SliderOrientation() const { Touch(); return m_orientation; }
    void SliderOrientation(Orientation value) { Touch(); m_orientation = value; Notify(Property::Range); }
    int Min() const { Touch(); return m_min; }
    int Max() const { Touch(); return m_max; }
    // Sets both ends; the value is brought inside them without events.
    void Range(int min, int max);
    int Value() const { Touch(); return m_value; }
    void Value(int value);

    // The user dragged or stepped the slider to value (kept inside Min to Max).
    void UserMove(int value);
    void Reset() override;

private:
    Orientation m_orientation = Orientation::Horizontal;
    int m_min = 0, m_max = 10, m_value = 0;
};

} // namespace zm::forms
