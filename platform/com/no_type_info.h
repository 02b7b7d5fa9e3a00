// What an IDispatch without type information answers: this stand-in has no type-library
// objects, so callers bind by DISPID or by name through GetIDsOfNames.
#pragma once

#include "platform/com/unknown.h"

inline HRESULT NoTypeInfoCount(unsigned* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

inline HRESULT NoTypeInfo(ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}
