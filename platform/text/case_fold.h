// The system's one rule for "the same text without regard to letter case": simple case
// folding applied to each UTF-16 code unit (so ASCII and full-width Latin letters, and the
// other cased letters of the BMP, fold; surrogates stay as they are). Keyed lookups use it.
#pragma once

#include <string>
#include <string_view>

namespace zm::text {

char16_t FoldCase(char16_t c);
std::u16string FoldCase(std::u16string_view s);
// True when a and b are equal after folding; lengths in code units never change by folding.
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);

} // namespace zm::text
