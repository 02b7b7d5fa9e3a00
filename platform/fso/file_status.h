// A failed file operation as a ComResult. The status keeps the errno, so a caller that
// answers with its own codes (run-time numbers, STG_E_*, CTL_E_*, REGDB_E_*) still tells
// "not found" from "access denied" from "not a regular file"; the description names the
// file and says what to do.
#pragma once

#include "platform/com/com_result.h"

#include <string_view>

namespace zm::fso {

enum class FileAccess { Read, Write };

// An error status that holds errnoValue; ErrnoOf gives it back (0 for a success, EIO for a
// failure that did not come from an errno).
HRESULT ErrnoStatus(int errnoValue);
int ErrnoOf(HRESULT status);

// reason replaces the system's text for the errno where the caller knows better (a bound).
ComResult FileFailure(int errnoValue, std::string_view nativePath, FileAccess access, std::string_view reason = {});

} // namespace zm::fso
