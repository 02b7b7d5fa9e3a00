#include "host/ooxml/save_steps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace zm::ooxml {

int SaveSteps::CreateTemp(const std::string& pattern, std::string& path, int& fd)
{
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkstemp(name.data());
    if (fd < 0)
        return errno;
    path = name.data();
    return 0;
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

int SaveSteps::Sync(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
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

SaveSteps& SaveSteps::System()
{
    static SaveSteps steps;
    return steps;
}

} // namespace zm::ooxml
