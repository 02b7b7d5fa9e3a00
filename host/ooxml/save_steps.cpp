#include "host/ooxml/save_steps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zm::ooxml {

namespace {

constexpr std::size_t kSuffixLength = 6;
constexpr const char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsSuffix(const std::string& s)
{
    if (s.size() != kSuffixLength)
        return false;
    for (char c : s)
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z'))
            return false;
    return true;
}

std::string Folder(const std::string& pattern)
{
    std::size_t slash = pattern.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
}

} // namespace

int SaveSteps::CreateNamedTemp(const std::string& pattern, std::string& path, int& fd)
{
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    path = name.data();
    ::flock(fd, LOCK_EX);
    return 0;
}

int SaveSteps::CreateTemp(const std::string& pattern, std::string& path, int& fd)
{
    // Linking an unnamed file goes through /proc; without it the file gets its name at once.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd = ::open(Folder(pattern).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            path.clear();
            ::flock(fd, LOCK_EX);
            return 0;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    return CreateNamedTemp(pattern, path, fd);
}

int SaveSteps::Write(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int SaveSteps::CopyRange(int from, std::uint64_t offset, std::uint64_t length, int fd)
{
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    // The copied bytes go to the disk while the rest is written, so that the sync at the end
    // of the save has little left to wait for. A hint only: its failure changes nothing.
    auto writeBack = [&] {
        if (start >= 0)
            (void)::sync_file_range(fd, start, ::lseek(fd, 0, SEEK_CUR) - start, SYNC_FILE_RANGE_WRITE);
    };
    loff_t at = static_cast<loff_t>(offset);
    while (length > 0) {
        ssize_t n = ::copy_file_range(from, &at, fd, nullptr, length, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        length -= static_cast<std::uint64_t>(n);
    }
    if (length == 0) {
        writeBack();
        return 0;
    }
    // Another file system, or a kernel without it: through a buffer.
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, 1 << 20)));
    while (length > 0) {
        ssize_t n = ::pread(from, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size())), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0 ? EIO : errno;
        if (int rc = Write(fd, buffer.data(), static_cast<std::size_t>(n)))
            return rc;
        at += n;
        length -= static_cast<std::uint64_t>(n);
    }
    writeBack();
    return 0;
}

int SaveSteps::Sync(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

int SaveSteps::Link(int fd, const std::string& pattern, std::string& path)
{
    if (!path.empty())
        return 0;
    std::string source = "/proc/self/fd/" + std::to_string(fd);
    std::random_device seed;
    std::mt19937 rng(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kSuffixLetters - 2);
    std::string stem = pattern.substr(0, pattern.size() - kSuffixLength);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem;
        for (std::size_t i = 0; i < kSuffixLength; ++i)
            name.push_back(kSuffixLetters[letter(rng)]);
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            path = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int SaveSteps::Close(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

int SaveSteps::Rename(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int SaveSteps::SyncDir(const std::string& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return errno;
    int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a directory; the rename itself has been done then.
    return rc == EINVAL ? 0 : rc;
}

void SaveSteps::Remove(const std::string& path)
{
    ::unlink(path.c_str());
}

void SaveSteps::KeepAttributes(int fd, const std::string& original)
{
    struct stat st;
    if (::stat(original.c_str(), &st) != 0)
        return;
    // Only root may give a file away; for others the new file is theirs, as after any save,
    // and a failed chown leaves the file as it is.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    // After chown, which clears the set-id bits.
    ::fchmod(fd, st.st_mode & 07777);
}

void SaveSteps::RemoveStale(const std::string& dir, const std::string& prefix)
{
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR* d = ::fdopendir(dirFd);
    if (!d) {
        ::close(dirFd);
        return;
    }
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() == prefix.size() + kSuffixLength && name.compare(0, prefix.size(), prefix) == 0 &&
            IsSuffix(name.substr(prefix.size())))
            stale.push_back(name);
    }
    for (const std::string& name : stale) {
        int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened, named;
        // A save that still runs holds its file locked; a regular file nobody holds is left over.
        bool leftOver = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                        ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev;
        if (leftOver)
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(d);
}

SaveSteps& SaveSteps::System()
{
    static SaveSteps steps;
    return steps;
}

} // namespace zm::ooxml
