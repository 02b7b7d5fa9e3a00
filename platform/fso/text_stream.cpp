/*
 * Opens text files in one of three modes and moves text between them and UTF-16 strings. Reading
 * decodes the whole file at the start and then only advances a position in memory. Writing hands
 * encoded bytes to an atomic writer, which Close commits, while appending uses its own descriptor
 * and gathers the pieces of Write until WriteLine or Close puts them out. The reading and writing
 * calls check the mode first, and Close or a failed replacing write ends the stream for them.
 */
#include "platform/fso/text_stream.h"

#include "platform/fso/file_error.h"
#include "platform/fso/native_path.h"
#include "platform/fso/whole_file_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zm::fso {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Text files of the system are small; a bound keeps a wrong path from filling the memory.
constexpr std::size_t kMaxTextFileBytes = 256u << 20;

// Takes the errno back out of the reader's status. Two cases get a description of their own, and
// the others go by their number.
std::string ReadTextFile(const std::u16string& path)
{
    std::string bytes;
    const int err = ErrnoOf(zm::fso::ReadWholeFile(NativePath(path), kMaxTextFileBytes, bytes).hr);
    if (err == ENODEV)
        throw FileError(kErrPathFileAccess, u"Path/File access error (not a regular file)", path);
    if (err == EFBIG)
        throw FileError(kErrPathFileAccess, u"Path/File access error (the file is too large)", path);
    if (err != 0)
        throw FileError(err, path);
    return bytes;
}

} // namespace

TextStream::TextStream(IOMode mode, std::u16string path)
    : m_mode(mode), m_path(std::move(path)), m_codePage(zm::text::AnsiCodePage::System())
{
}

// Close sets m_appendFd to -1, so pending text is not written, nor the descriptor closed, a second
// time here.
TextStream::~TextStream()
{
    // A written file that was not closed is discarded (the old one stays); an append stream
    // puts out what Write left pending, as the lines before it are out already.
    if (m_appendFd >= 0) {
        if (!m_pending.empty())
            (void)::write(m_appendFd, m_pending.data(), m_pending.size());
        ::close(m_appendFd);
    }
}

std::unique_ptr<TextStream> TextStream::OpenForReading(const std::u16string& path)
{
    std::unique_ptr<TextStream> s(new TextStream(IOMode::ForReading, path));
    s->m_text = zm::text::AnsiCodePage::Decode(ReadTextFile(path));
    return s;
}

std::unique_ptr<TextStream> TextStream::OpenForWriting(const std::u16string& path)
{
    std::unique_ptr<TextStream> s(new TextStream(IOMode::ForWriting, path));
    std::string native = NativePath(path);
    struct stat st {};
    // When stat fails, for example because the file is new, both checks are skipped and opening
    // the writer decides.
    if (::stat(native.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw FileError(EISDIR, path);
        // A file marked read-only stays protected, though the folder would allow the rename.
        if (::access(native.c_str(), W_OK) != 0)
            throw FileError(errno, path);
    }
    if (ComResult r = s->m_writer.Open(native); r.Failed())
        throw FileError(ErrnoOf(r.hr), path);
    return s;
}

std::unique_ptr<TextStream> TextStream::OpenForAppending(const std::u16string& path, bool create)
{
    std::unique_ptr<TextStream> s(new TextStream(IOMode::ForAppending, path));
    // Without O_CREAT a missing file makes open fail, and that errno is raised. O_APPEND puts each
    // write at the end the file has at that moment, also when another process has written since.
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0);
    s->m_appendFd = ::open(NativePath(path).c_str(), flags, 0666);
    if (s->m_appendFd < 0)
        throw FileError(errno, path);
    return s;
}

void TextStream::CheckOpen(IOMode wanted) const
{
    if (m_closed)
        throw FileError(kErrBadFileNameOrNumber, u"The file is closed", m_path);
    // Appending counts as writing on both sides, so callers pass ForWriting for either mode.
    // ReadLine on an append stream gives writing false and canWrite true, and so raises.
    bool writing = wanted != IOMode::ForReading;
    bool canWrite = m_mode != IOMode::ForReading;
    if (writing != canWrite)
        throw FileError(kErrBadFileMode,
                        writing ? u"Bad file mode (opened for reading)" : u"Bad file mode (opened for writing)",
                        m_path);
}

std::u16string TextStream::ReadLine()
{
    CheckOpen(IOMode::ForReading);
    if (m_pos >= m_text.size())
        throw FileError(kErrInputPastEnd, u"Input past end of file", m_path);
    // With the text "ab", CR, LF, "cd" and m_pos 0, lf and end are 3 and lineEnd is 2: the line is
    // "ab" and m_pos becomes 4. The next call finds no LF, returns "cd" and sets m_pos to 6, the
    // end.
    std::size_t lf = m_text.find(u'\n', m_pos);
    std::size_t end = lf == std::u16string::npos ? m_text.size() : lf;
    // The test against m_pos keeps the look back inside this line, and inside the text when m_pos
    // is 0.
    std::size_t lineEnd = (end > m_pos && m_text[end - 1] == u'\r') ? end - 1 : end;
    std::u16string line = m_text.substr(m_pos, lineEnd - m_pos);
    m_pos = lf == std::u16string::npos ? m_text.size() : lf + 1;
    return line;
}

bool TextStream::AtEndOfStream() const
{
    CheckOpen(IOMode::ForReading);
    return m_pos >= m_text.size();
}

bool TextStream::AtEndOfLine() const
{
    CheckOpen(IOMode::ForReading);
    if (m_pos >= m_text.size() || m_text[m_pos] == u'\n')
        return true;
    // A CR ends the line only with an LF right after it; elsewhere it counts as text.
    return m_text[m_pos] == u'\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\n';
}

// Callers encode before they pass anything on, so a character that cannot be held leaves both the
// file and m_pending as they were.
std::string TextStream::Encode(std::u16string_view text) const
{
    auto encoded = m_codePage.Encode(text);
    if (!encoded.ok)
        throw FileError(kErrInvalidCall, encoded.error + u" Nothing of it was written to the file", m_path);
    return std::move(encoded.bytes);
}

void TextStream::WriteAppend(const std::string& bytes)
{
    std::string_view rest(bytes);
    // write may take only part of the bytes, so the rest is offered again. After EINTR nothing was
    // taken, and the same bytes are tried once more.
    while (!rest.empty()) {
        ssize_t n = ::write(m_appendFd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(errno, m_path);
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TextStream::Write(std::u16string_view text)
{
    CheckOpen(IOMode::ForWriting);
    std::string bytes = Encode(text);
    if (m_mode == IOMode::ForAppending) {
        m_pending += bytes;
        return;
    }
    if (ComResult r = m_writer.Write(bytes); r.Failed()) {
        // The output is incomplete now. Discarding it and marking the stream closed makes a later
        // Close return at once, so it cannot commit half a file.
        m_writer.Discard();
        m_closed = true;
        throw FileError(ErrnoOf(r.hr), m_path);
    }
}

void TextStream::WriteLine(std::u16string_view text)
{
    CheckOpen(IOMode::ForWriting);
    std::string bytes = Encode(text);
    bytes += kLineEnd;
    if (m_mode == IOMode::ForAppending) {
        // The whole line in one write(): O_APPEND keeps it in one piece against other writers.
        std::string line = std::move(m_pending) + bytes;
        // A string that was moved from holds an unspecified value, so it is emptied before the
        // next Write adds to it.
        m_pending.clear();
        WriteAppend(line);
        return;
    }
    if (ComResult r = m_writer.Write(bytes); r.Failed()) {
        m_writer.Discard();
        m_closed = true;
        throw FileError(ErrnoOf(r.hr), m_path);
    }
}

void TextStream::Close()
{
    if (m_closed)
        return;
    // Set before the work is done: after a Close that raised, a second call returns at once and
    // does not commit or write again.
    m_closed = true;
    if (m_mode == IOMode::ForWriting) {
        if (ComResult r = m_writer.Commit(); r.Failed())
            throw FileError(ErrnoOf(r.hr), m_path);
    } else if (m_mode == IOMode::ForAppending) {
        std::string pending = std::move(m_pending);
        m_pending.clear();
        // The member gives up the descriptor before anything can raise, so the destructor does not
        // close the same number again.
        int fd = m_appendFd;
        m_appendFd = -1;
        // Errors are kept, not raised inside the loop, so that the descriptor is closed in any
        // case. The first error is the one reported; an error from close counts only when the
        // writes went well.
        int err = 0;
        std::string_view rest(pending);
        while (!rest.empty() && err == 0) {
            ssize_t n = ::write(fd, rest.data(), rest.size());
            if (n < 0 && errno != EINTR)
                err = errno;
            else if (n > 0)
                rest.remove_prefix(static_cast<std::size_t>(n));
        }
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (err != 0)
            throw FileError(err, m_path);
    } else {
        m_text.clear();
    }
}

} // namespace zm::fso
