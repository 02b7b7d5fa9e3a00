#include "platform/gdi/font_substitutes.h"

#include "platform/text/case_fold.h"

#include <iterator>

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
    return Find(kTable, face);
}

} // namespace zm::gdi
