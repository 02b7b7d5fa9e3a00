// The "system ANSI code page" of text files. Writing uses the code set of the user's locale
// (UTF-8 normally; the plain C locale counts as UTF-8) unless the installation setting
// PERLINDE_FILE_CODEPAGE names another one: "cp932" (also "windows-31j", "shift_jis", "sjis")
// writes what a Japanese Windows installation writes; any other value is taken as an iconv
// code set name. Reading takes valid UTF-8 as UTF-8 and anything else as CP932, so files from
// either world read correctly. A character the target code set cannot hold is reported, never
// replaced: a replaced character in a password or a name would silently change it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zm::text {

class AnsiCodePage {
public:
    // The code page files are written in now (the setting and the locale are read at each call).
    static AnsiCodePage System();
    static AnsiCodePage Utf8();
    static AnsiCodePage Cp932();
    // An iconv code set name, as the setting gives it.
    explicit AnsiCodePage(std::string codeSet);

    const std::string& CodeSet() const { return m_codeSet; }
    bool IsUtf8() const;

    struct Encoded {
        bool ok = false;
        std::string bytes;                 // the whole text when ok
        std::size_t failedAt = 0;          // code unit of the first character that has no bytes
        std::u16string error;              // what went wrong, for a message
    };
    Encoded Encode(std::u16string_view text) const;

    // Valid UTF-8 (a leading byte-order mark dropped) as UTF-8, anything else as CP932;
    // bytes that are not CP932 either become U+FFFD.
    static std::u16string Decode(std::string_view bytes);

private:
    std::string m_codeSet;
};

} // namespace zm::text
