// What an IDispatch without type information of its own answers (a server's library is
// platform/com/type_info.h): callers bind by DISPID or by name through GetIDsOfNames.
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
