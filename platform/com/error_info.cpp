/*
 * Keeps one ComResult per thread, so a failure on one thread cannot overwrite another's.
 */
#include "platform/com/error_info.h"

namespace {
thread_local ComResult t_error;
}

const ComResult& ErrorInfo::Set(const ComResult& result)
{
    t_error = result;
    return result;
}

ComResult ErrorInfo::Take()
{
    ComResult r = std::move(t_error);
    // Moving from t_error leaves its hr unchanged; only this assignment sets it back to S_OK.
    t_error = ComResult{};
    return r;
}
