#include "platform/text/case_fold.h"

#include <unicode/uchar.h>

namespace zm::text {

char16_t FoldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    // Simple folding keeps BMP letters in the BMP; guard so a code unit stays one code unit.
    return folded <= 0xFFFF ? static_cast<char16_t>(folded) : c;
}

std::u16string FoldCase(std::u16string_view s)
{
    std::u16string out(s);
    for (char16_t& c : out)
        c = FoldCase(c);
    return out;
}

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

} // namespace zm::text
