// Calls by member name as a late-binding caller makes them: the name to its
// identifier through GetIDsOfNames, then Invoke with the arguments in order.
#pragma once

#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zmtest {

inline DISPID IdOf(IDispatch& d, const std::u16string& name)
{
    std::vector<DISPID> ids;
    EXPECT_EQ(d.GetIDsOfNames(GUID_NULL, {name}, 0, ids), S_OK) << zm::text::ToUtf8(name);
    return ids.empty() ? DISPID_UNKNOWN : ids[0];
}

inline HRESULT CallByName(IDispatch& d, const std::u16string& name, std::uint16_t flags, std::vector<Variant> args,
                          Variant* result = nullptr, ExcepInfo* excep = nullptr, unsigned* argErr = nullptr)
{
    DispParams params;
    for (Variant& a : args)
        params.args.push_back(&a);
    return d.Invoke(IdOf(d, name), GUID_NULL, 0, flags, params, result, excep, argErr);
}

// A property's value; a failing get is a test failure.
inline Variant GetByName(IDispatch& d, const std::u16string& name, std::vector<Variant> args = {})
{
    Variant v;
    EXPECT_EQ(CallByName(d, name, DISPATCH_PROPERTYGET, std::move(args), &v), S_OK) << zm::text::ToUtf8(name);
    return v;
}

} // namespace zmtest
