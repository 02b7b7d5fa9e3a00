// HostObject: what every object of the stand-in's object model adds to the
// platform's ComObject, so that an implementation only writes its interfaces' members:
//   class Sheet final : public HostObject<excel::IWorksheet> { ... };
//   ComPtr<excel::IWorksheet> p = MakeHostObject<Sheet>(args...);
// QueryInterface answers every interface listed and each of their bases (walked
// through `base_type`). Invoke answers no member: callers use the typed interfaces.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/no_type_info.h"

#include <type_traits>
#include <utility>

namespace zm::host {

namespace detail {

template <typename I, typename Self>
void* FindInterface(Self* self, REFIID riid)
{
    if (riid == I::iid)
        return static_cast<I*>(self);
    if constexpr (requires { typename I::base_type; }) {
        using B = typename I::base_type;
        if constexpr (!std::is_same_v<B, IDispatch> && !std::is_same_v<B, IUnknown>)
            return FindInterface<B>(static_cast<I*>(self), riid);
    }
    return nullptr;
}

} // namespace detail

template <typename... Interfaces>
class HostObject : public ComObject<Interfaces...> {
public:
    HostObject() : ComObject<Interfaces...>(nullptr, nullptr) {}

    HRESULT GetTypeInfoCount(unsigned* pctinfo) override { return NoTypeInfoCount(pctinfo); }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo** ppTInfo) override { return NoTypeInfo(ppTInfo); }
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
    void* QueryOwnInterface(REFIID riid) override
    {
        void* found = nullptr;
        ((found = found ? found : detail::FindInterface<Interfaces>(this, riid)), ...);
        return found ? found : ComObject<Interfaces...>::QueryOwnInterface(riid);
    }
};

// Creates an object and hands out its first reference.
template <typename T, typename... Args>
ComPtr<T> MakeHostObject(Args&&... args)
{
    return ComPtr<T>::Attach(new T(std::forward<Args>(args)...));
}

// The interface I of an object; none when it has no such interface.
template <typename I>
ComPtr<I> QueryAs(IUnknown* p)
{
    ComPtr<I> r;
    if (p)
        p->QueryInterface(I::iid, r.PutVoid());
    return r;
}
template <typename I, typename T>
ComPtr<I> QueryAs(const ComPtr<T>& p)
{
    ComPtr<I> r;
    if (p)
        p->QueryInterface(I::iid, r.PutVoid());
    return r;
}

} // namespace zm::host
