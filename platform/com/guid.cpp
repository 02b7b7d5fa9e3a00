/*
 * Converts GUIDs to and from their text form, with one template parsing both narrow and UTF-16
 * text.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace {

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

template <typename Char>
std::optional<GUID> ParseAny(std::basic_string_view<Char> text)
{
    // 36 characters plus two braces. A single brace makes 37, which the next size check rejects.
    if (text.size() == 38) {
        if (text.front() != Char('{') || text.back() != Char('}')) return std::nullopt;
        text = text.substr(1, 36);
    }
    if (text.size() != 36) return std::nullopt;
    for (std::size_t dash : {8u, 13u, 18u, 23u})
        if (text[dash] != Char('-')) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t b = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == Char('-')) { ++i; continue; }
        // A char outside ASCII, even a negative one, is no hexadecimal digit after the cast and
        // yields -1.
        int hi = HexValue(static_cast<char16_t>(text[i]));
        int lo = HexValue(static_cast<char16_t>(text[i + 1]));
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[b++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    GUID g;
    // The bytes are in the order of the text, so the shifts give the same value on any host:
    // "00020404" becomes 00 02 04 04 and then 0x00020404.
    g.Data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
              (std::uint32_t(bytes[2]) << 8) | bytes[3];
    g.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
    return g;
}

} // namespace

std::optional<GUID> GUID::Parse(std::string_view text) { return ParseAny(text); }
std::optional<GUID> GUID::Parse(std::u16string_view text) { return ParseAny(text); }

std::string GUID::ToString() const
{
    // The text takes 38 characters and a terminating null, 39 in all.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(Data1), Data2, Data3, Data4[0], Data4[1], Data4[2],
                  Data4[3], Data4[4], Data4[5], Data4[6], Data4[7]);
    return buf;
}

std::u16string GUID::ToU16String() const
{
    std::string s = ToString();
    // Widening character by character is enough, because ToString writes only ASCII.
    return std::u16string(s.begin(), s.end());
}
