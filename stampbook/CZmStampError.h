// The error box through which every error trap of the add-in reports an
// unexpected error, and then leaves its procedure normally.
#pragma once

#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <exception>
#include <string>

class CZmStampError {
public:
    // Shows the description, the number, the location ("Class.Procedure",
    // sometimes with "/" and a step) and the source; waits for OK.
    void ExceptionalMessage(const ComError& errX, const std::u16string& strLocation);
    // Does nothing: the name lookups report their failures by their result.
    void LastErrorMessage(const std::u16string& strLocation);
};

// The error trap of a procedure: an automation error raised by body ends it and is shown in
// the error box with the location; so is any other failure, as an unexpected error of
// `source`. The procedure then leaves normally.
template <class Body>
void Trapped(const std::u16string& location, Body&& body, const char16_t* source = u"")
{
    try {
        body();
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, location);
    } catch (const std::exception& e) {
        CZmStampError().ExceptionalMessage(ComError(E_UNEXPECTED, zm::text::FromUtf8(e.what()), source), location);
    }
}
