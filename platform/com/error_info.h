// ErrorInfo: the error object of the calling thread, which a callee fills when it
// fails and its caller takes to show what went wrong (as SetErrorInfo and
// GetErrorInfo do). It lives in libzmplatform.so, so it crosses module boundaries.
#pragma once

#include "platform/com/com_result.h"

class ErrorInfo {
public:
    // Replaces the thread's error object; returns result, so a failure can be
    // recorded where it is returned: `return ErrorInfo::Set(r);`.
    static const ComResult& Set(const ComResult& result);
    // The thread's error object, cleared by the call; an empty result when none was set.
    static ComResult Take();
};
