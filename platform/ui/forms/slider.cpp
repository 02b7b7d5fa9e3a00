/*
 * Keeps the value between the two ends, which may be equal. Code that asks for a value outside
 * them is refused, while a drag by the user is cut off at the nearer end. Handlers run after the
 * new value is stored.
 */
#include "platform/ui/forms/slider.h"

#include "platform/ui/forms/form.h"

#include <algorithm>

namespace zm::forms {

void Slider::Range(int min, int max)
{
    Touch();
    if (max < min)
        RaiseInvalidPropertyValue(Name());
    m_min = min;
    m_max = max;
    // A value of 8 becomes 5 when the range shrinks to 0 to 5. std::clamp needs min no greater
    // than max, which the check above ensures.
    m_value = std::clamp(m_value, m_min, m_max);
    Notify(Property::Range);
}

void Slider::Value(int value)
{
    Touch();
    if (value < m_min || value > m_max)
        RaiseInvalidPropertyValue(Name());
    if (value == m_value)
        return;
    m_value = value;
    Notify(Property::Value);
    Fire(Change);
}

void Slider::UserMove(int value)
{
    RequireReachable("move");
    Parent().UserFocus(*this);
    // With 0 to 10, a move to 20 gives 10; if the value was 10 already, only the focus moves.
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_value = value;
    Notify(Property::Value);
    Fire(Scroll);
    Fire(Change);
}

void Slider::Reset()
{
    Control::Reset();
    m_orientation = Orientation::Horizontal;
    m_min = 0;
    m_max = 10;
    m_value = 0;
}

} // namespace zm::forms
