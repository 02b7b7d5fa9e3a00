// Fuzzes the reader of the stamp book's key-and-value files, both ways of meeting empty lines.
#include "stampbook/key_value_file.h"

#include "platform/text/utf.h"
#include "tests/support/temporary_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

std::string g_path;

void ReadAll(KeyValueFile::BlankLines blankLines)
{
    const auto stream = zm::fso::TextStream::OpenForReading(zm::text::FromUtf8(g_path));
    KeyValueFile::Read(*stream, blankLines, [](const std::u16string& key, const std::u16string& value) {
        if (key.find(u'=') != std::u16string::npos) std::abort();
        // A line ends at a line feed; a lone carriage return is the text stream's content.
        if (key.find(u'\n') != std::u16string::npos) std::abort();
        if (value.find(u'\n') != std::u16string::npos) std::abort();
        // A value that does not convert, as the settings' takers raise.
        if (!value.empty() && value[0] == u'!') throw std::invalid_argument("no number");
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The folder goes when the run ends.
    static const zmtest::TemporaryFolder folder("fuzz_key_value");
    g_path = (folder.Path() / "settings.txt").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) std::abort();
    ReadAll(KeyValueFile::BlankLines::End);
    ReadAll(KeyValueFile::BlankLines::Skip);
    return 0;
}
