// The stamp model's key and value files (user settings, stamp index, stamp data): one
// "key=value" a line, split at the first "=", read up to the first empty line or the end
// (the index reads past empty lines: they would hide the stamps after them).
#pragma once

#include "platform/fso/text_stream.h"

#include <functional>
#include <string>
#include <string_view>

class KeyValueFile {
public:
    using Take = std::function<void(const std::u16string& key, const std::u16string& value)>;
    enum class BlankLines { End, Skip };

    // Hands every "key=value" line of the stream to take and closes the stream. A line
    // without "=" is skipped; a line whose take raises (a value that does not convert)
    // has no effect and reading goes on. An empty line ends the reading, or is skipped.
    static void Read(zm::fso::TextStream& stream, const Take& take) { Read(stream, BlankLines::End, take); }
    static void Read(zm::fso::TextStream& stream, BlankLines blankLines, const Take& take);

    // Writes one line. A value never holds a line break (the stamp texts keep ";" where
    // the user broke a line), so a break that reaches here is written as ";": written
    // raw, it would split the line, and an empty line would end the next reading and
    // lose every setting after it.
    static void Write(zm::fso::TextStream& stream, std::u16string_view key, std::u16string_view value);
};
