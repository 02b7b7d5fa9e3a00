/*
 * Creates a path one component at a time, from the top down, and stops at the first folder that
 * cannot be made.
 */
#include "platform/fso/private_folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace zm::fso {

bool MakePrivateFolders(const std::string& path)
{
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st{};
    // EEXIST above may have come from a plain file, so the full path is checked for being a
    // folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace zm::fso
