// What the add-in module's COM objects add to ComObject: an IDispatch
// without type information, for objects reached through their interfaces
// (DispatchedObject answers by name instead), and the guard that turns an
// error raised inside a member into the HRESULT its caller across the
// module boundary receives, with the description in the thread's error object.
#pragma once

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/error_info.h"
#include "platform/com/no_type_info.h"

#include <exception>
#include <new>
#include <utility>

template <typename... Interfaces>
class AddinObject : public ComObject<Interfaces...> {
public:
    using ComObject<Interfaces...>::ComObject;

    HRESULT GetTypeInfoCount(unsigned* pctinfo) override { return NoTypeInfoCount(pctinfo); }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo** ppTInfo) override { return NoTypeInfo(ppTInfo); }
    HRESULT GetIDsOfNames(REFIID, const std::vector<std::u16string>& names, LCID,
                          std::vector<DISPID>& dispids) override
    {
        dispids.assign(names.size(), DISPID_UNKNOWN);
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t, DispParams&, Variant*, ExcepInfo*, unsigned*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
};

// Runs a member's body; what it raises becomes its answer.
template <typename Body>
HRESULT GuardedCall(Body body)
{
    try {
        body();
        return S_OK;
    } catch (const ComError& e) {
        const HRESULT hr = FAILED(e.Number()) ? e.Number() : E_FAIL;
        ErrorInfo::Set(ComResult::Fail(hr, e.Description()));
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        ErrorInfo::Set(ComResult::Fail(E_UNEXPECTED, u"An unexpected failure in the add-in."));
        return E_UNEXPECTED;
    }
}

// An out-value member: the answer of get, or the failure with nothing written.
template <typename T, typename Get>
HRESULT GuardedOut(T* p, Get get)
{
    if (!p)
        return E_POINTER;
    return GuardedCall([&] { *p = get(); });
}
