#include "platform/text/ansi_code_page.h"

#include "platform/text/utf.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <mutex>

namespace zm::text {

namespace {

// iconv is told "UTF-16LE" for the in-memory code units.
static_assert(std::endian::native == std::endian::little);

constexpr const char* kSettingName = "PERLINDE_FILE_CODEPAGE";

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string NormalisedCodeSet(const std::string& name)
{
    std::string n = Lower(name);
    if (n == "cp932" || n == "windows-31j" || n == "shift_jis" || n == "shift-jis" || n == "sjis" || n == "ms932")
        return "CP932";
    if (n == "utf-8" || n == "utf8")
        return "UTF-8";
    return name;
}

std::string ReadLocaleCodeSet()
{
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return "UTF-8";
    std::string codeSet = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    // Without a locale (batch runs, CI) the code set is plain ASCII, which would refuse every
    // Japanese text; such files are written in UTF-8 instead.
    if (codeSet.empty() || codeSet == "ANSI_X3.4-1968" || codeSet == "ASCII")
        return "UTF-8";
    return NormalisedCodeSet(codeSet);
}

// The locale's code set, read without touching the process's global locale. Making the
// locale reads its files, and every text file opened asks: it is read again only when the
// variables that choose it change.
std::string LocaleCodeSet()
{
    std::string settings;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"}) {
        const char* value = std::getenv(name);
        settings += value ? value : "\x01";   // unset differs from empty
        settings += '\0';
    }
    static std::mutex mutex;
    static std::string readFor, codeSet;
    std::lock_guard lock(mutex);
    if (codeSet.empty() || readFor != settings) {
        codeSet = ReadLocaleCodeSet();
        readFor = settings;
    }
    return codeSet;
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() { if (ok()) iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }
private:
    iconv_t m_cd;
};

std::u16string Hex(char16_t c)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string s = u"U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        s += digits[(c >> shift) & 0xF];
    return s;
}

std::u16string DecodeWith(const char* codeSet, std::string_view bytes)
{
    Iconv cd("UTF-16LE", codeSet);
    std::u16string out;
    if (!cd.ok())
        return FromUtf8(bytes);
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char16_t buffer[1024];
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, (sizeof buffer - outLeft) / sizeof(char16_t));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte that is not CP932 (or a lead byte cut off at the end): one U+FFFD, go on.
            out += u'\uFFFD';
            ++in;
            --inLeft;
        }
    }
    return out;
}

} // namespace

AnsiCodePage::AnsiCodePage(std::string codeSet) : m_codeSet(NormalisedCodeSet(codeSet)) {}

AnsiCodePage AnsiCodePage::System()
{
    const char* setting = std::getenv(kSettingName);
    if (setting != nullptr && *setting != '\0')
        return AnsiCodePage(setting);
    return AnsiCodePage(LocaleCodeSet());
}

AnsiCodePage AnsiCodePage::Utf8() { return AnsiCodePage("UTF-8"); }
AnsiCodePage AnsiCodePage::Cp932() { return AnsiCodePage("CP932"); }

bool AnsiCodePage::IsUtf8() const { return m_codeSet == "UTF-8"; }

AnsiCodePage::Encoded AnsiCodePage::Encode(std::u16string_view text) const
{
    Encoded result;
    if (IsUtf8()) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            char16_t c = text[i];
            bool high = c >= 0xD800 && c <= 0xDBFF;
            bool low = c >= 0xDC00 && c <= 0xDFFF;
            if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                ++i;
            } else if (high || low) {
                result.failedAt = i;
                result.error = u"The text holds a broken character (" + Hex(c) + u") at position " +
                               FromUtf8(std::to_string(i + 1)) + u".";
                return result;
            }
        }
        result.bytes = ToUtf8(text);
        result.ok = true;
        return result;
    }

    Iconv cd(m_codeSet.c_str(), "UTF-16LE");
    if (!cd.ok()) {
        result.error = u"The code page \"" + FromUtf8(m_codeSet) + u"\" is not known; check the setting " +
                       FromUtf8(kSettingName) + u".";
        return result;
    }
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(char16_t);
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        result.bytes.append(buffer, sizeof buffer - outLeft);
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            std::size_t at = text.size() - inLeft / sizeof(char16_t);
            result.bytes.clear();
            result.failedAt = at;
            result.error = u"The character " + Hex(text[at]) + u" at position " + FromUtf8(std::to_string(at + 1)) +
                           u" cannot be written in the code page " + FromUtf8(m_codeSet) + u".";
            return result;
        }
    }
    // Flush any shift state (none for the code sets in use, but cheap to do right).
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    result.bytes.append(buffer, sizeof buffer - outLeft);

    // Some characters convert without an error to bytes that read back as another character
    // (the yen sign becomes "\", U+301C becomes U+FF5E): that would change a password too.
    std::u16string back = DecodeWith(m_codeSet.c_str(), result.bytes);
    if (back != text) {
        std::size_t at = 0;
        while (at < back.size() && at < text.size() && back[at] == text[at])
            ++at;
        at = std::min(at, text.size() - 1);
        result.bytes.clear();
        result.failedAt = at;
        result.error = u"The character " + Hex(text[at]) + u" at position " + FromUtf8(std::to_string(at + 1)) +
                       u" would read back as another character in the code page " + FromUtf8(m_codeSet) + u".";
        return result;
    }
    result.ok = true;
    return result;
}

std::u16string AnsiCodePage::Decode(std::string_view bytes)
{
    if (auto utf8 = FromUtf8Strict(bytes)) {
        if (!utf8->empty() && (*utf8)[0] == u'\uFEFF')
            utf8->erase(0, 1);
        return *std::move(utf8);
    }
    return DecodeWith("CP932", bytes);
}

} // namespace zm::text
