// The automation error a call raises: its number (S_OK when it raised none), and its
// description on request.
#pragma once

#include "platform/com/com_error.h"

#include <functional>
#include <string>

namespace zmtest {

inline HRESULT ErrorOf(const std::function<void()>& call, std::u16string* description = nullptr)
{
    try {
        call();
    } catch (const ComError& e) {
        if (description)
            *description = e.Description();
        return e.Number();
    }
    return S_OK;
}

} // namespace zmtest
