// How the recognizer and the action answer the host: the thread's manager
// gives the value, and a failure becomes the call's HRESULT.
#pragma once

#include "addin/addin_object.h"
#include "addin/smarttags/CZmStampSmartTag.h"
#include "addin/smarttags/modZmStampSmartTag.h"

template <typename T, typename Get>
HRESULT SharedSmartTagAnswer(T* out, Get get)
{
    if (!out)
        return E_POINTER;
    return GuardedCall([&] { *out = get(*SharedSmartTag()); });
}
