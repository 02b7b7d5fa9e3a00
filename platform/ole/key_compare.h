// Key equality of the automation runtime's keyed objects (Collection keys, property names):
// letter case and character width do not count.
#pragma once

#include <string_view>

bool KeysEqual(std::u16string_view a, std::u16string_view b);
