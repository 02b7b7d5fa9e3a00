/*
 * Carries out the scripting object's file and folder operations with POSIX calls. Paths arrive as
 * UTF-16 and pass through NativePath before they reach the system, and failures are thrown as
 * errors from FileError. Opening text files is left to TextStream once the checks here have
 * passed. The one state kept between calls is the sequence of temporary names, shared by the whole
 * process; the folder form of GetTempName draws from it and then claims the name on disk.
 */
#include "platform/fso/file_system_object.h"

#include "platform/fso/file_error.h"
#include "platform/fso/native_path.h"
#include "platform/text/utf.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <atomic>
#include <random>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace zm::fso {

namespace {

bool IsWildcard(char16_t c) { return c == u'*' || c == u'?'; }

// "*" any run (also none), "?" exactly one code unit; everything else literally.
bool Matches(std::u16string_view pattern, std::u16string_view name)
{
    // starP and starN hold the latest star and the point in the name up to which it reaches. On a
    // mismatch that star takes one more unit and matching resumes behind it. With "a*c" and
    // "abcc", the first c matches, the pattern runs out before the second, and the retry from
    // there succeeds.
    std::size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, since a name may itself contain "*" and would
        // otherwise use up the star as a plain character.
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so the remaining stars match nothing: "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

constexpr std::uint32_t kTempNameSpace = 0x100000;   // five hexadecimal digits

// 0x1A2B gives "rad01A2B.tmp". Leading zeros are kept, so the part before the extension is always
// eight characters, on which the folder form of GetTempName relies.
std::u16string TempNameOf(std::uint32_t value)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string name = u"rad";
    for (int shift = 16; shift >= 0; shift -= 4)
        name += digits[(value >> shift) & 0xF];
    return name + u".tmp";
}

std::u16string JoinPath(const std::u16string& folder, const std::u16string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == u'\\' || folder.back() == u'/')
        return folder + name;
    return folder + u'\\' + name;
}

} // namespace

std::unique_ptr<TextStream> FileSystemObject::CreateTextFile(const std::u16string& path, bool overwrite)
{
    // Success of stat is the whole test, so a folder at this path also counts as existing.
    if (!overwrite) {
        struct stat st {};
        if (::stat(NativePath(path).c_str(), &st) == 0)
            throw FileError(EEXIST, path);
    }
    return TextStream::OpenForWriting(path);
}

std::unique_ptr<TextStream> FileSystemObject::OpenTextFile(const std::u16string& path, IOMode mode, bool create)
{
    switch (mode) {
    case IOMode::ForReading:
        return TextStream::OpenForReading(path);
    case IOMode::ForAppending:
        return TextStream::OpenForAppending(path, create);
    case IOMode::ForWriting:
        // Without create a regular file must already be there. Something else at the path gives
        // EISDIR; nothing there gives ENOENT, which FileError divides into a missing file or a
        // missing folder.
        if (!create && !FileExists(path)) {
            struct stat st {};
            throw FileError(::stat(NativePath(path).c_str(), &st) == 0 ? EISDIR : ENOENT, path);
        }
        return TextStream::OpenForWriting(path);
    }
    // Reached when mode holds a number outside the enumeration, which a cast can produce.
    throw FileError(kErrInvalidCall, u"Invalid procedure call or argument (open mode)", path);
}

bool FileSystemObject::FolderExists(const std::u16string& path) const
{
    if (path.empty())
        return false;
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystemObject::FileExists(const std::u16string& path) const
{
    if (path.empty())
        return false;
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void FileSystemObject::CreateFolder(const std::u16string& path)
{
    std::string native = NativePath(path);
    // "a/b/" is created as "a/b"; the size test leaves "/" whole.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (::mkdir(native.c_str(), 0777) != 0)
        throw FileError(errno, path);
}

bool FileSystemObject::CanCreateFilesIn(const std::u16string& folder) const
{
    // Adding an entry to a folder takes both write and search permission.
    return FolderExists(folder) && ::access(NativePath(folder).c_str(), W_OK | X_OK) == 0;
}

std::u16string FileSystemObject::GetTempName()
{
    // A random walk through the whole name space with an odd step visits every name once, so
    // names never repeat without remembering them; once all are given, the call fails.
    static const auto [start, step] = [] {
        std::random_device random;
        return std::pair<std::uint32_t, std::uint32_t>{random() % kTempNameSpace, (random() % kTempNameSpace) | 1u};
    }();
    static std::atomic<std::uint32_t> given{0};
    // The atomic step gives each caller its own n, even when threads call together.
    std::uint32_t n = given.fetch_add(1);
    if (n >= kTempNameSpace) {
        // Put back to the limit so that repeated failing calls cannot carry the counter past 2^32
        // and start the names again.
        given = kTempNameSpace;
        throw FileError(kErrFileAlreadyExists, u"No temporary name is left in this process", u"");
    }
    // The product may wrap at 2^32, which is harmless because 2^20 divides it. With start 5 and
    // step 3 the values run 5, 8, 11.
    return TempNameOf((start + n * step) % kTempNameSpace);
}

std::u16string FileSystemObject::GetTempName(const std::u16string& folder)
{
    std::string nativeFolder = NativePath(folder.empty() ? u"." : folder);
    // 2^20 names: give up long before trying them all in a crowded folder.
    for (int attempt = 0; attempt < 4096; ++attempt) {
        std::u16string name = GetTempName();
        // The stem is the name without ".tmp". A file that contains it anywhere, with another
        // extension or a prefix, makes the name count as in use.
        std::u16string stem = name.substr(0, 8);
        DIR* dir = ::opendir(nativeFolder.c_str());
        // ENOENT here means the folder itself is missing. Passed on as ENOTDIR it always reads
        // "Path not found", while ENOENT would read "File not found" if the parent exists.
        if (dir == nullptr)
            throw FileError(errno == ENOENT ? ENOTDIR : errno, folder);
        bool inUse = false;
        while (dirent* entry = ::readdir(dir)) {
            if (zm::text::FromUtf8(entry->d_name).find(stem) != std::u16string::npos) {
                inUse = true;
                break;
            }
        }
        ::closedir(dir);
        if (inUse)
            continue;
        std::string claim = nativeFolder + "/" + zm::text::ToUtf8(name);
        // The scan alone cannot reserve a name, so O_EXCL creates the file in one step and fails
        // if another process was faster; the next name is then tried. On success the empty file
        // stays for the caller.
        int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            throw FileError(errno, JoinPath(folder, name));
    }
    throw FileError(kErrFileAlreadyExists, u"No free temporary name is left in the folder", folder);
}

void FileSystemObject::DeleteFile(const std::u16string& filespec)
{
    std::size_t sep = filespec.find_last_of(u"\\/");
    // Splits at the last separator of either kind: "\t\*.tmp" gives folder "\t" and pattern
    // "*.tmp". A separator at the very start is kept as the folder.
    std::u16string folder = sep == std::u16string::npos ? u"" : filespec.substr(0, sep == 0 ? 1 : sep);
    std::u16string pattern = sep == std::u16string::npos ? filespec : filespec.substr(sep + 1);

    // Wildcards are looked for in the last part alone; in the folder they are ordinary characters.
    bool wildcard = false;
    for (char16_t c : pattern)
        wildcard = wildcard || IsWildcard(c);
    if (!wildcard) {
        std::string native = NativePath(filespec);
        struct stat st {};
        // lstat looks at a link itself, and unlink below removes the link and not its target. A
        // folder is reported as if no file were there.
        if (::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            throw FileError(ENOENT, filespec);
        if (::unlink(native.c_str()) != 0)
            throw FileError(errno, filespec);
        return;
    }

    std::string nativeFolder = folder.empty() ? "." : NativePath(folder);
    DIR* dir = ::opendir(nativeFolder.c_str());
    if (dir == nullptr)
        throw FileError(errno == ENOENT ? ENOTDIR : errno, folder.empty() ? filespec : folder);
    // Entries are looked up relative to the open folder, so they stay the ones being listed even
    // if its path changes meanwhile. closedir also closes this descriptor.
    int dirFd = ::dirfd(dir);
    bool matched = false;
    int firstError = 0;
    std::u16string firstFailed;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        std::u16string name = zm::text::FromUtf8(raw);
        if (!Matches(pattern, name))
            continue;
        struct stat st {};
        // Folders are passed over and do not count as matches, so a pattern that fits folders
        // alone ends in "nothing matches".
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
            continue;
        // Set before the deletion, so a file that cannot be removed is reported with its own
        // error.
        matched = true;
        // One failure does not stop the loop: the other matches are still deleted, and the first
        // error is thrown after the folder is closed.
        if (::unlinkat(dirFd, entry->d_name, 0) != 0 && firstError == 0) {
            firstError = errno;
            firstFailed = JoinPath(folder, name);
        }
    }
    ::closedir(dir);
    if (firstError != 0)
        throw FileError(firstError, firstFailed);
    if (!matched)
        throw FileError(kErrFileNotFound, u"File not found (nothing matches)", filespec);
}

} // namespace zm::fso
