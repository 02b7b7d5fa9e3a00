// BSTR: the system's text is UTF-16, because orders and positions are defined on code units.
#pragma once

#include <string>
#include <string_view>

using BSTR = std::u16string;

// A string put stores the text up to its first NUL, as a BSTR reader would see it.
inline std::u16string CutAtNul(std::u16string_view s)
{
    auto n = s.find(u'\0');
    return std::u16string(n == std::u16string_view::npos ? s : s.substr(0, n));
}
