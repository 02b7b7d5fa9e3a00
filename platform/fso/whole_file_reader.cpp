/*
 * Reads a regular file into a string or a byte vector through one template, so both overloads
 * behave alike. ReadErrno does the reading and returns a plain errno, 0 for success; ReadInto
 * turns it into a status with a description. The caller's buffer is replaced only after the whole
 * read has succeeded.
 */
#include "platform/fso/whole_file_reader.h"

#include <algorithm>
#include <string>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zm::fso {

namespace {

// Closes the file on every way out of ReadErrno. Copying is ruled out because two owners would
// close the same descriptor twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

template <typename Bytes>
int ReadErrno(const std::string& nativePath, std::size_t maxBytes, Bytes& bytes)
{
    // Non-blocking open: opening a FIFO must not wait for a writer; it is refused below.
    FileDescriptor fd(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return errno;
    struct stat st {};
    // The returned errno is copied before the destructor of fd runs, so closing the file cannot
    // change it.
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return ENODEV;
    // Tested before the buffer is sized, so a file over the bound costs no memory.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return EFBIG;
    Bytes out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            // The file may have grown since fstat: read on, within the bound.
            if (out.size() >= maxBytes) {
                // The buffer may not grow any more. One byte read aside tells a file of exactly
                // maxBytes, which is accepted, from a longer one.
                char probe;
                ssize_t more = ::read(fd.get(), &probe, 1);
                if (more < 0 && errno == EINTR)
                    continue;
                if (more < 0)
                    return errno;
                if (more > 0)
                    return EFBIG;
                break;
            }
            // For a file of 100 bytes and a bound of 1000, the first read fills 100 bytes and the
            // buffer grows to 1000. The next read gives 0, which ends the loop, and the resize
            // below cuts the buffer back to 100.
            out.resize(std::min(maxBytes, out.size() + 65536));
        }
        ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);   // a file that shrank while being read gives what was there
    bytes = std::move(out);
    return 0;
}

template <typename Bytes>
ComResult ReadInto(const std::string& nativePath, std::size_t maxBytes, Bytes& bytes)
{
    const int err = ReadErrno(nativePath, maxBytes, bytes);
    if (err == 0)
        return ComResult::Ok();
    if (err == EFBIG)
        return FileFailure(err, nativePath, FileAccess::Read,
                           "it is larger than " + std::to_string(maxBytes) + " bytes");
    return FileFailure(err, nativePath, FileAccess::Read);
}

} // namespace

ComResult ReadWholeFile(const std::string& nativePath, std::size_t maxBytes, std::string& bytes)
{
    return ReadInto(nativePath, maxBytes, bytes);
}

ComResult ReadWholeFile(const std::string& nativePath, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    return ReadInto(nativePath, maxBytes, bytes);
}

} // namespace zm::fso
