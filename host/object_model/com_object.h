// ComObject: IUnknown and IDispatch for the stand-in's objects, so that an
// implementation only writes the members of its interfaces.
//   class Sheet final : public ComObject<excel::IWorksheet> { ... };
//   ComPtr<excel::IWorksheet> p = MakeCom<Sheet>(args...);
// QueryInterface answers every interface listed and each of their bases (walked
// through `base_type` down to IDispatch and IUnknown). Invoke answers no member:
// callers use the typed interfaces.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

#include <atomic>
#include <type_traits>
#include <utility>

namespace zm::host {

namespace detail {

template <typename I, typename Self>
bool FindInterface(Self* self, REFIID riid, void** ppv)
{
    if (riid == I::iid) {
        *ppv = static_cast<I*>(self);
        return true;
    }
    if constexpr (requires { typename I::base_type; }) {
        using B = typename I::base_type;
        if constexpr (!std::is_same_v<B, IDispatch> && !std::is_same_v<B, IUnknown>) {
            if (FindInterface<B>(static_cast<I*>(self), riid, ppv))
                return true;
        }
    }
    return false;
}

} // namespace detail

template <typename First, typename... Rest>
class ComObject : public First, public Rest... {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        bool found = false;
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<First*>(this);
            found = true;
        } else {
            found = detail::FindInterface<First>(this, riid, ppv) ||
                    (detail::FindInterface<Rest>(this, riid, ppv) || ...);
        }
        if (!found)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

    HRESULT GetTypeInfoCount(unsigned* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo** ppTInfo) override
    {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, const std::vector<std::u16string>& names, LCID,
                          std::vector<DISPID>& dispids) override
    {
        dispids.assign(names.size(), DISPID_UNKNOWN);
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t, DispParams&, Variant*, ExcepInfo*,
                   unsigned*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> m_refs{0};
};

// Creates an object and hands out its first reference.
template <typename T, typename... Args>
ComPtr<T> MakeCom(Args&&... args)
{
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

// The interface I of an object, none when it has no such interface.
template <typename I, typename T>
ComPtr<I> QueryAs(const ComPtr<T>& p)
{
    ComPtr<I> r;
    if (p)
        p->QueryInterface(I::iid, r.PutVoid());
    return r;
}
template <typename I>
ComPtr<I> QueryAs(IUnknown* p)
{
    ComPtr<I> r;
    if (p)
        p->QueryInterface(I::iid, r.PutVoid());
    return r;
}

} // namespace zm::host
