/*
 * Converts between UTF-16 and UTF-8 by way of single code points: each public converter decodes
 * one character, then hands it to an append helper that encodes it. The lenient converters put
 * U+FFFD in place of bad input and go on, while the strict one gives up at the first bad sequence.
 * CutWhole shortens a view without converting or copying.
 */
#include "platform/text/utf.h"

namespace zm::text {

namespace {

// The lead byte carries the length and the top bits, each later byte six more: U+3042 becomes E3
// 81 82.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 leaves 0xF600: the upper ten bits give D83D, the lower ten DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns false when it is invalid.
bool DecodeOne(std::string_view s, std::size_t& i, char32_t& c)
{
    // The index moves only on success, so after a failure the caller decides how far to skip; c
    // may then hold a partial value.
    auto b0 = static_cast<unsigned char>(s[i]);
    int len;
    char32_t min;
    if (b0 < 0x80) { c = b0; ++i; return true; }
    if ((b0 & 0xE0) == 0xC0) { len = 2; c = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; c = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; c = b0 & 0x07; min = 0x10000; }
    else return false;
    if (i + len > s.size()) return false;
    for (int k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        c = (c << 6) | (b & 0x3F);
    }
    // The minimum for the length rejects overlong forms: C0 80 decodes to 0, below 0x80. Encoded
    // surrogates and values past U+10FFFF fail too.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += len;
    return true;
}

} // namespace

std::string ToUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string FromUtf8(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c;
        // Skipping a single byte lets decoding resume at the next possible lead byte; a cut-off E3
        // 81 therefore gives two U+FFFD.
        if (!DecodeOne(s, i, c)) { c = 0xFFFD; ++i; }
        AppendUtf16(out, c);
    }
    return out;
}

std::optional<std::u16string> FromUtf8Strict(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c;
        if (!DecodeOne(s, i, c)) return std::nullopt;
        AppendUtf16(out, c);
    }
    return out;
}

std::u16string_view CutWhole(std::u16string_view s, std::size_t maxUnits)
{
    if (s.size() <= maxUnits)
        return s;
    // A high surrogate last would lose its low half.
    if (maxUnits > 0 && s[maxUnits - 1] >= 0xD800 && s[maxUnits - 1] <= 0xDBFF)
        --maxUnits;
    return s.substr(0, maxUnits);
}

} // namespace zm::text
