/*
 * Packs an errno into a failure status and back, and words the message for a failed file
 * operation. ErrnoStatus puts the errno in the low 16 bits under a fixed upper half, and ErrnoOf
 * checks that half before it reads the rest. FileFailure takes reason and advice from Explain and
 * returns the text with the packed status.
 */
#include "platform/fso/file_status.h"

#include "platform/text/utf.h"

#include <cerrno>
#include <cstring>

namespace zm::fso {

namespace {

// The customer bit keeps these apart from every system-defined status.
constexpr std::uint32_t kErrnoStatusBase = 0xA0000000u | (0x0E0u << 16);
// The upper half tells where a status came from: the base is 0xA0E00000, so ENOENT (2) becomes
// 0xA0E00002.
constexpr std::uint32_t kStatusMask = 0xFFFF0000u;

// Both views point at string literals, so they stay valid after Explain returns.
struct Explanation {
    std::string_view reason;
    std::string_view advice;
};

Explanation Explain(int errnoValue, FileAccess access)
{
    switch (errnoValue) {
    case ENOENT: return {"it does not exist", access == FileAccess::Read ? "Check its name and folder"
                                                                         : "Check that its folder exists"};
    case ENOTDIR: return {"a part of its path is not a folder", "Check the path"};
    case EACCES:
    case EPERM: return {"access is denied", "Check the permissions of the file and its folder"};
    case EROFS: return {"the disk is read-only", "Choose a folder that can be written to"};
    case EISDIR: return {"it is a folder", "Choose a file"};
    case ENODEV: return {"it is not a regular file (a device, pipe or socket)", "Choose a regular file"};
    case ENOSPC:
    case EDQUOT: return {"the disk is full", "Free some space and try again"};
    // The empty reason makes FileFailure fall back on strerror.
    default: return {{}, "Try again, or choose another file"};
    }
}

} // namespace

HRESULT ErrnoStatus(int errnoValue)
{
    // The mask keeps a large or negative value from spilling into the upper half, by which ErrnoOf
    // knows the status.
    return MakeHresult(kErrnoStatusBase | (static_cast<std::uint32_t>(errnoValue) & 0xFFFFu));
}

int ErrnoOf(HRESULT status)
{
    if (SUCCEEDED(status))
        return 0;
    const auto bits = static_cast<std::uint32_t>(status);
    if ((bits & kStatusMask) != kErrnoStatusBase)
        return EIO;
    return static_cast<int>(bits & 0xFFFFu);
}

ComResult FileFailure(int errnoValue, std::string_view nativePath, FileAccess access, std::string_view reason)
{
    const Explanation e = Explain(errnoValue, access);
    std::string text = "The file \"" + std::string(nativePath) + "\" cannot be " +
                       (access == FileAccess::Read ? "read: " : "written: ");
    // The caller's reason comes first, then Explain's, then the system's text; the advice follows
    // the errno in each case.
    if (!reason.empty())
        text += reason;
    else if (!e.reason.empty())
        text += e.reason;
    else
        text += std::strerror(errnoValue);
    text += ". ";
    text += e.advice;
    text += ".";
    return ComResult::Fail(ErrnoStatus(errnoValue), zm::text::FromUtf8(text));
}

} // namespace zm::fso
