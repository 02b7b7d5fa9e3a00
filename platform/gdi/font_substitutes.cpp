#include "platform/gdi/font_substitutes.h"

#include "platform/registry/registry_key.h"
#include "platform/text/case_fold.h"

#include <iterator>
#include <vector>

namespace zm::gdi {
namespace {

struct Substitute {
    std::u16string_view face;
    std::u16string_view installed;
};

// Proportional Windows gothic faces map to the proportional IPA gothic, fixed-pitch ones to
// the fixed-pitch face, and the same for mincho; Latin UI faces go to DejaVu.
constexpr Substitute kTable[] = {
    {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
    {u"MS PGothic", u"IPAPGothic"},
    {u"ＭＳ ゴシック", u"IPAGothic"},
    {u"MS Gothic", u"IPAGothic"},
    {u"ＭＳ 明朝", u"IPAMincho"},
    {u"MS Mincho", u"IPAMincho"},
    {u"ＭＳ Ｐ明朝", u"IPAPMincho"},
    {u"MS PMincho", u"IPAPMincho"},
    {u"MS UI Gothic", u"IPAPGothic"},
    {u"メイリオ", u"IPAPGothic"},
    {u"Meiryo", u"IPAPGothic"},
    {u"Meiryo UI", u"IPAPGothic"},
    {u"MS Shell Dlg", u"DejaVu Sans"},
    {u"MS Shell Dlg 2", u"DejaVu Sans"},
    {u"MS Sans Serif", u"DejaVu Sans"},
    {u"Arial", u"DejaVu Sans"},
    {u"Tahoma", u"DejaVu Sans"},
    {u"Times New Roman", u"DejaVu Serif"},
    {u"Courier New", u"DejaVu Sans Mono"},
};

// The user's own substitutes, where the system keeps them: each value names a face and
// holds the face to draw it with.
constexpr std::u16string_view kSubstitutesKey = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";

// "Face,128" also names a character set; only the face takes part here.
std::u16string_view FaceOf(std::u16string_view entry)
{
    std::size_t comma = entry.rfind(u',');
    if (comma == std::u16string_view::npos || comma + 1 == entry.size())
        return entry;
    for (std::size_t i = comma + 1; i < entry.size(); ++i)
        if (entry[i] < u'0' || entry[i] > u'9')
            return entry;
    return entry.substr(0, comma);
}

struct UserSubstitute {
    std::u16string face;
    std::u16string installed;
};

std::vector<UserSubstitute> ReadUserEntries()
{
    std::vector<UserSubstitute> entries;
    RegistryKey key;
    std::vector<std::u16string> names;
    // Without the key, or with a hive that cannot be read, the built-in table alone serves:
    // text must still be drawn, and the registry's own readers report a damaged hive.
    if (RegistryKey::Open(HKEY_LOCAL_MACHINE, kSubstitutesKey, KEY_READ, key).Failed() || key.EnumValues(names).Failed())
        return entries;
    for (const std::u16string& name : names) {
        std::u16string installed;
        // Another type or an empty face names no substitute.
        if (key.QueryString(name, installed).Failed() || FaceOf(installed).empty() || FaceOf(name).empty())
            continue;
        entries.push_back({std::u16string(FaceOf(name)), std::u16string(FaceOf(installed))});
    }
    return entries;
}

template <typename Entries>
std::optional<std::u16string> Find(const Entries& entries, std::u16string_view face)
{
    for (const auto& s : entries)
        if (s.face == face)
            return std::u16string(s.installed);
    for (const auto& s : entries)
        if (text::EqualsIgnoreCase(s.face, face))
            return std::u16string(s.installed);
    return std::nullopt;
}

} // namespace

std::optional<std::u16string> FontSubstitutes::Lookup(std::u16string_view face)
{
    // The user's entries come first, so one of them can also replace a built-in one.
    if (auto installed = Find(ReadUserEntries(), face))
        return installed;
    return Find(kTable, face);
}

} // namespace zm::gdi
