/*
 * Reads and writes settings as lines of key=value. Read hands each pair to the caller's callback,
 * and Write keeps a value on one line by turning its line breaks into semicolons. Read does not
 * turn them back; that is left to the callback.
 */
#include "stampbook/key_value_file.h"

#include <exception>

namespace {

constexpr char16_t kStampLineBreak = u';';

// Each break becomes one semicolon, so empty lines survive: a, CR LF, b, LF, LF, c gives a;b;;c.
std::u16string WithoutLineBreaks(std::u16string_view value)
{
    std::u16string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;   // CR LF is one break
            out += kStampLineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void KeyValueFile::Read(zm::fso::TextStream& stream, BlankLines blankLines, const Take& take)
{
    while (true) {
        try {
            // In the other mode an empty line is read like any line and, having no equals sign,
            // passed over.
            if (stream.AtEndOfLine() && (blankLines == BlankLines::End || stream.AtEndOfStream()))
                break;
            // The line is consumed before take sees it, so after an error in take the next round
            // goes on with the following line.
            const std::u16string line = stream.ReadLine();
            // Only the first equals sign splits: a=b=c gives key a and value b=c.
            const std::size_t eq = line.find(u'=');
            if (eq != std::u16string::npos)
                take(line.substr(0, eq), line.substr(eq + 1));
        } catch (const std::exception&) {
            // A value that does not convert leaves its setting as it was.
            if (stream.AtEndOfStream())
                break;
        }
    }
    try {
        stream.Close();
    } catch (const std::exception&) {
        // Closing a file opened for reading frees it; nothing is lost.
    }
}

void KeyValueFile::Write(zm::fso::TextStream& stream, std::u16string_view key, std::u16string_view value)
{
    // The key is written unchanged, so it must hold no equals sign or line break, or Read would
    // split it elsewhere.
    std::u16string line(key);
    line += u'=';
    line += WithoutLineBreaks(value);
    stream.WriteLine(line);
}
