/*
 * Folds case one UTF-16 code unit at a time: ASCII by arithmetic, surrogates untouched, the rest
 * by binary search in the generated table. The string overload and the comparison both go through
 * the single-unit fold, so their results agree.
 */
#include "platform/text/case_fold.h"

#include "platform/text/case_fold_table.h"

#include <algorithm>

namespace zm::text {

char16_t FoldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const CaseFoldPair* end = kCaseFoldPairs + kCaseFoldPairCount;
    // The search needs the pairs ascending by from; a miss yields the next larger entry or end,
    // hence both checks below.
    const CaseFoldPair* it = std::lower_bound(kCaseFoldPairs, end, c,
                                              [](const CaseFoldPair& p, char16_t key) { return p.from < key; });
    return it != end && it->from == c ? it->to : c;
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
