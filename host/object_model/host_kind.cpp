/*
 * Maps a host kind to its fixed texts and a file extension back to a kind. The functions keep no
 * state, and unmatched input gives an empty result, not an error.
 */
#include "host/object_model/host_kind.h"

#include <algorithm>
#include <array>

namespace zm::host {

std::u16string HostKeyName(HostKind kind)
{
    switch (kind) {
    case HostKind::Word: return u"Word";
    case HostKind::Excel: return u"Excel";
    case HostKind::PowerPoint: return u"PowerPoint";
    }
    // Reached only when kind holds a value outside the three enumerators, such as one cast from an
    // integer.
    return {};
}

std::u16string HostApplicationName(HostKind kind)
{
    switch (kind) {
    case HostKind::Word: return u"Word.Application.11";
    case HostKind::Excel: return u"Excel.Application.11";
    case HostKind::PowerPoint: return u"PowerPoint.Application.11";
    }
    return {};
}

std::optional<HostKind> HostKindForExtension(std::u16string_view extension)
{
    std::u16string ext(extension);
    // Folds A to Z only, whatever the locale, so ".DocX" becomes ".docx". The table entries must
    // therefore be lower case to match.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; });
    struct Entry { std::u16string_view ext; HostKind kind; };
    static constexpr std::array<Entry, 12> kEntries{{
        {u".docx", HostKind::Word}, {u".docm", HostKind::Word},
        {u".dotx", HostKind::Word}, {u".dotm", HostKind::Word},
        {u".xlsx", HostKind::Excel}, {u".xlsm", HostKind::Excel},
        {u".xltx", HostKind::Excel}, {u".xltm", HostKind::Excel},
        {u".pptx", HostKind::PowerPoint}, {u".pptm", HostKind::PowerPoint},
        {u".potx", HostKind::PowerPoint}, {u".potm", HostKind::PowerPoint},
    }};
    // The whole text must match, dot included: "docx" and an empty extension both end in nullopt.
    for (const auto& e : kEntries)
        if (e.ext == ext)
            return e.kind;
    return std::nullopt;
}

} // namespace zm::host
