/*
 * Builds the ComError for a failed file operation. The errno overload chooses a run-time number
 * and text and hands them to the other overload, which adds the quoted path and the common source.
 * For ENOENT it first looks at the disk to tell a missing file from a missing folder.
 */
#include "platform/fso/file_error.h"

#include "platform/fso/native_path.h"

#include <cerrno>
#include <sys/stat.h>

namespace zm::fso {

namespace {

bool ParentFolderExists(std::u16string_view path)
{
    std::string native = NativePath(path);
    auto slash = native.find_last_of('/');
    if (slash == std::string::npos)
        return true;   // relative to the current folder, which exists
    // The parent of "/a.txt" is "/", not an empty string, which stat would reject.
    std::string parent = slash == 0 ? "/" : native.substr(0, slash);
    struct stat st {};
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

ComError FileError(HRESULT number, std::u16string_view what, std::u16string_view path)
{
    std::u16string description(what);
    description += u": \"";
    description += DisplayPath(path);
    description += u"\"";
    return ComError(number, description, std::u16string(kFsoSource));
}

// The errno comes in by value, so the stat made in ParentFolderExists may change errno without
// affecting the choice.
ComError FileError(int errnoValue, std::u16string_view path)
{
    switch (errnoValue) {
    case ENOENT:
        if (!ParentFolderExists(path))
            return FileError(kErrPathNotFound, u"Path not found", path);
        return FileError(kErrFileNotFound, u"File not found", path);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileError(kErrPathNotFound, u"Path not found", path);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return FileError(kErrPermissionDenied, u"Permission denied", path);
    case EEXIST:
        return FileError(kErrFileAlreadyExists, u"File already exists", path);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError(kErrDiskFull, u"Disk full", path);
    case EISDIR:
        return FileError(kErrPathFileAccess, u"Path/File access error (a folder, not a file)", path);
    // Codes without a case, such as EIO or EMFILE, end here.
    default:
        return FileError(kErrDeviceIo, u"Device I/O error", path);
    }
}

} // namespace zm::fso
