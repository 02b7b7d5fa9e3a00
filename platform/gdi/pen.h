// A cosmetic or geometric pen: selected by value into a surface, which keeps its own copy.
#pragma once

#include "platform/gdi/color.h"

namespace zm::gdi {

enum class PenStyle { Solid = 0, Null = 5 };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;            // pixels; 0 and below draw one pixel wide
    ColorRef color = 0;       // black
    friend bool operator==(const Pen&, const Pen&) = default;
};

} // namespace zm::gdi
