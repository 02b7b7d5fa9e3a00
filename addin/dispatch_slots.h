// Dispatch rows of a dual interface that go through the interface's own
// slots, so a call by name does exactly what the same call through the slot
// does. A slot's failure is raised again as the automation error, with the
// description the slot left in the thread's error object.
#pragma once

#include "addin/dispatch_table.h"

#include "platform/com/error_info.h"

#include <type_traits>

namespace dispatch_slots {

[[noreturn]] void RaiseSlotFailure(HRESULT hr);

inline void Check(HRESULT hr)
{
    if (FAILED(hr))
        RaiseSlotFailure(hr);
}

// How a slot's value travels: the C++ holder of an out-value, and its variant.
template <typename T>
struct Value {
    using Holder = T;
    static Variant ToVariant(Holder v) { return Variant(std::move(v)); }
    static Holder FromCall(const DispatchCall& c, std::size_t i) { return c.Arg<T>(i); }
    static T Pass(const Holder& h) { return h; }
};
template <>
struct Value<IFont*> {
    using Holder = ComPtr<IFont>;
    static Variant ToVariant(Holder v) { return FontVariant(v); }
    static Holder FromCall(const DispatchCall& c, std::size_t i) { return c.Arg<ComPtr<IFont>>(i); }
    static IFont* Pass(const Holder& h) { return h.Get(); }
};
template <>
struct Value<IDispatch*> {
    using Holder = ComPtr<IDispatch>;
    static Variant ToVariant(Holder v) { return Variant(std::move(v)); }
    static Holder FromCall(const DispatchCall& c, std::size_t i) { return c.Arg<ComPtr<IDispatch>>(i); }
    static IDispatch* Pass(const Holder& h) { return h.Get(); }
};

template <typename>
struct GetSlot;
// get: HRESULT (I::*)(T*), indexed: HRESULT (I::*)(std::int16_t, T*)
template <typename I, typename T>
struct GetSlot<HRESULT (I::*)(T*)> {
    using Out = T;
};
template <typename I, typename T>
struct GetSlot<HRESULT (I::*)(std::int16_t, T*)> {
    using Out = T;
};
template <typename>
struct PutSlot;
// put: HRESULT (I::*)(T), indexed: HRESULT (I::*)(std::int16_t, T)
template <typename I, typename T>
struct PutSlot<HRESULT (I::*)(T)> {
    using In = std::remove_cvref_t<T>;
};
template <typename I, typename T>
struct PutSlot<HRESULT (I::*)(std::int16_t, T)> {
    using In = std::remove_cvref_t<T>;
};

// An out-pointer of an object slot holds a reference the caller adopts.
template <typename T>
Variant Adopted(T value)
{
    if constexpr (std::is_pointer_v<T>) {
        using Object = std::remove_pointer_t<T>;
        ComPtr<Object> held = ComPtr<Object>::Attach(value);
        if constexpr (std::is_same_v<Object, IFont>)
            return FontVariant(held);
        else
            return ObjectVariant(held);
    } else {
        return Variant(std::move(value));
    }
}

template <typename Face, auto Get>
void Getter(Face& f, DispatchCall& c)
{
    typename GetSlot<decltype(Get)>::Out value{};
    Check((f.*Get)(&value));
    c.Return(Adopted(std::move(value)));
}

template <typename Face, auto Get>
void IndexedGetter(Face& f, DispatchCall& c)
{
    typename GetSlot<decltype(Get)>::Out value{};
    Check((f.*Get)(c.Arg<std::int16_t>(0), &value));
    c.Return(Adopted(std::move(value)));
}

template <typename Face, auto Put>
void Setter(Face& f, DispatchCall& c)
{
    using V = Value<typename PutSlot<decltype(Put)>::In>;
    const typename V::Holder value = V::FromCall(c, 0);
    Check((f.*Put)(V::Pass(value)));
}

template <typename Face, auto Put>
void IndexedSetter(Face& f, DispatchCall& c)
{
    using V = Value<typename PutSlot<decltype(Put)>::In>;
    const std::int16_t index = c.Arg<std::int16_t>(0);
    const typename V::Holder value = V::FromCall(c, 1);
    Check((f.*Put)(index, V::Pass(value)));
}

} // namespace dispatch_slots
