#include "platform/ole/key_compare.h"

namespace {

// TODO: use the system's case-folding rule of platform/text once it exists; until then
// ASCII letters and full-width forms fold here.
char16_t FoldKeyUnit(char16_t c)
{
    if (c >= u'\uFF01' && c <= u'\uFF5E')   // full-width ASCII forms
        c = static_cast<char16_t>(c - 0xFEE0);
    if (c >= u'a' && c <= u'z')
        c = static_cast<char16_t>(c - u'a' + u'A');
    return c;
}

} // namespace

bool KeysEqual(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldKeyUnit(a[i]) != FoldKeyUnit(b[i]))
            return false;
    return true;
}
