// How the toolbar and menu run their statements: a refresh skips every failing
// statement; a build either skips them (when told to) or lets the first one end it.
#pragma once

#include "platform/com/com_error.h"

// Runs the statement; a failure is passed over.
template <typename Statement>
void SkipOnError(Statement&& statement)
{
    try {
        statement();
    } catch (const ComError&) {
        // A refresh or a removal reports nothing: what failed stays as it was.
    }
}
