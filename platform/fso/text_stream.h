// A text file opened by the file-system object, read or written line by line in the system's
// code page (platform/text/ansi_code_page.h). Lines are written with CR LF; reading ends a
// line at LF, dropping a CR before it, so files with bare LF read too.
//
// Writing (CreateTextFile, OpenTextFile ForWriting) replaces the file whole at Close: until
// then the old file stays, and a stream dropped without Close, or one whose writing failed,
// leaves it unchanged. Appending puts each WriteLine out in one write() on an O_APPEND file,
// so lines from several processes never interleave.
// Errors raise ComError with the file-system object's numbers (platform/fso/file_error.h).
#pragma once

#include "platform/fso/atomic_file_writer.h"
#include "platform/text/ansi_code_page.h"

#include <memory>
#include <string>
#include <string_view>

namespace zm::fso {

enum class IOMode { ForReading = 1, ForWriting = 2, ForAppending = 8 };

class TextStream {
public:
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    // Reading. ReadLine past the end raises "Input past end of file" (62).
    std::u16string ReadLine();
    bool AtEndOfStream() const;
    bool AtEndOfLine() const;

    // Writing and appending. A character the code page cannot hold raises error 5 naming the
    // file and the character; nothing of that call is written.
    void Write(std::u16string_view text);
    void WriteLine(std::u16string_view text = {});

    // Commits a written file (see above); a failure raises and leaves the old file.
    void Close();

    // Used by FileSystemObject.
    static std::unique_ptr<TextStream> OpenForReading(const std::u16string& path);
    static std::unique_ptr<TextStream> OpenForWriting(const std::u16string& path);
    static std::unique_ptr<TextStream> OpenForAppending(const std::u16string& path, bool create);

private:
    TextStream(IOMode mode, std::u16string path);
    void CheckOpen(IOMode wanted) const;
    std::string Encode(std::u16string_view text) const;
    void WriteAppend(const std::string& bytes);

    IOMode m_mode;
    std::u16string m_path;
    bool m_closed = false;
    // reading
    std::u16string m_text;
    std::size_t m_pos = 0;
    // writing
    zm::text::AnsiCodePage m_codePage;
    AtomicFileWriter m_writer;
    // appending: pieces of Write wait for the line's end
    int m_appendFd = -1;
    std::string m_pending;
};

} // namespace zm::fso
