// A line drawn on the form, from (X1, Y1) to (X2, Y2) in twips, in an OLE colour.
#pragma once

#include "platform/ui/forms/control.h"

#include <algorithm>
#include <cstdint>

namespace zm::forms {

class Line : public Control {
public:
    Line(Form& form, std::u16string name) : Control(form, ControlKind::Line, std::move(name)) {}

    int X1() const { Touch(); return m_x1; }
    int Y1() const { Touch(); return m_y1; }
    int X2() const { Touch(); return m_x2; }
    int Y2() const { Touch(); return m_y2; }
    std::uint32_t BorderColor() const { Touch(); return m_color; }
    void Set(int x1, int y1, int x2, int y2, std::uint32_t color)
    {
        Touch();
        m_x1 = x1; m_y1 = y1; m_x2 = x2; m_y2 = y2; m_color = color;
        Move(std::min(x1, x2), std::min(y1, y2), std::max(1, std::abs(x2 - x1)), std::max(1, std::abs(y2 - y1)));
    }
    void Reset() override { Control::Reset(); m_x1 = m_y1 = m_x2 = m_y2 = 0; m_color = 0; }

private:
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    std::uint32_t m_color = 0;
};

} // namespace zm::forms
