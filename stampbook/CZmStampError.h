// The error box through which every error trap of the add-in reports an
// unexpected error, and then leaves its procedure normally.
#pragma once

#include "platform/com/com_error.h"

#include <string>

class CZmStampError {
public:
    // Shows the description, the number, the location ("Class.Procedure",
    // sometimes with "/" and a step) and the source; waits for OK.
    void ExceptionalMessage(const ComError& errX, const std::u16string& strLocation);
    // Does nothing: the name lookups report their failures by their result.
    void LastErrorMessage(const std::u16string& strLocation);
};
