/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target.
 * Open creates the temporary file, Write appends to it, and Commit closes and renames it; Discard,
 * which the destructor also calls, removes it when no Commit came. An m_fd of 0 or more marks a
 * write in progress, and m_temp names a file to clean up just during that time. The inner methods
 * return plain errno values, which Result turns into a ComResult.
 */
#include "platform/fso/atomic_file_writer.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zm::fso {

namespace {

// Gives "." for "a.txt", "/" for "/a.txt" and "/tmp" for "/tmp/a.txt".
std::string FolderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Hidden, and with a name no pattern of the system matches ("%ZmStamp.*" and the like).
std::string TempNameFor(const std::string& target)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device random;
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix += digits[random() % 36];
    // The folder is kept because rename cannot cross file systems: "/tmp/a.txt" becomes
    // "/tmp/.~a.txt." plus eight random characters.
    auto slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + ".~" + name + "." + suffix;
}

} // namespace

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

int AtomicFileWriter::OpenErrno(const std::string& target)
{
    // An earlier uncommitted file must go first, or its descriptor and name would be lost when the
    // members are set below.
    Discard();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = TempNameFor(target);
        // O_EXCL refuses a name already in use, so another writer's file is not opened by
        // accident; EEXIST leads to a new random name.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat st {};
            // For a new target stat fails, and the file keeps 0666 less the umask.
            if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                ::fchmod(fd, st.st_mode & 07777);
            m_fd = fd;
            m_target = target;
            m_temp = temp;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int AtomicFileWriter::WriteErrno(std::string_view bytes)
{
    if (m_fd < 0)
        return EBADF;
    while (!bytes.empty()) {
        ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take fewer bytes than offered, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int AtomicFileWriter::CommitErrno(Flush flush)
{
    if (m_fd < 0)
        return EBADF;
    int result = 0;
    if (flush == Flush::Durable && ::fsync(m_fd) != 0)
        result = errno;
    // Closed even after a failed flush, but the first error is kept. close itself can report a
    // late write error, so the rename waits for its result.
    if (::close(m_fd) != 0 && result == 0)
        result = errno;
    // Cleared before the rename, so a later Discard neither closes this number again nor unlinks
    // the temporary name.
    m_fd = -1;
    if (result == 0 && ::rename(m_temp.c_str(), m_target.c_str()) != 0)
        result = errno;
    if (result != 0) {
        ::unlink(m_temp.c_str());
        return result;
    }
    if (flush == Flush::Replaceable)
        return 0;
    // The rename itself is durable only once the folder is flushed.
    int dir = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or flushed does not fail the commit, since the new file
    // already stands under its name.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

ComResult AtomicFileWriter::Result(int err, const std::string& target) const
{
    return err == 0 ? ComResult::Ok() : FileFailure(err, target, FileAccess::Write);
}

ComResult AtomicFileWriter::Open(const std::string& target) { return Result(OpenErrno(target), target); }

ComResult AtomicFileWriter::Write(std::string_view bytes) { return Result(WriteErrno(bytes), m_target); }

ComResult AtomicFileWriter::Commit(Flush flush)
{
    const std::string target = m_target;
    return Result(CommitErrno(flush), target);
}

void AtomicFileWriter::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temp.c_str());
        m_fd = -1;
    }
}

} // namespace zm::fso
