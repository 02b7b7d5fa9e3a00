// The errors the scripting file-system object raises: automation run-time numbers, with a
// description that names the file, so the error box tells the user which file failed.
#pragma once

#include "platform/com/com_error.h"

#include <string_view>

namespace zm::fso {

constexpr HRESULT FsoError(std::uint32_t number) { return MakeHresult(0x800A0000u + number); }

constexpr HRESULT kErrInvalidCall = FsoError(5);         // also: a character the code page lacks
constexpr HRESULT kErrBadFileNameOrNumber = FsoError(52); // the stream is closed
constexpr HRESULT kErrFileNotFound = FsoError(53);
constexpr HRESULT kErrBadFileMode = FsoError(54);        // reading a stream opened for writing
constexpr HRESULT kErrDeviceIo = FsoError(57);
constexpr HRESULT kErrFileAlreadyExists = FsoError(58);
constexpr HRESULT kErrDiskFull = FsoError(61);
constexpr HRESULT kErrInputPastEnd = FsoError(62);
constexpr HRESULT kErrPermissionDenied = FsoError(70);
constexpr HRESULT kErrPathFileAccess = FsoError(75);
constexpr HRESULT kErrPathNotFound = FsoError(76);

// The source every error of the file-system object carries.
inline constexpr std::u16string_view kFsoSource = u"Scripting.FileSystemObject";

// The error for a failed system call on path (in the system's form). ENOENT becomes "path not
// found" when the folder of the path is missing too, else "file not found".
ComError FileError(int errnoValue, std::u16string_view path);
ComError FileError(HRESULT number, std::u16string_view what, std::u16string_view path);

} // namespace zm::fso
