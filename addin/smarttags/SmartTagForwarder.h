// What the recognizer and the action the host creates have in common: they hold
// nothing and forward every call to the thread's manager, a failure becoming the
// call's HRESULT; both list the same smart-tag types.
#pragma once

#include "addin/addin_object.h"
#include "addin/smarttags/CZmStampSmartTag.h"
#include "addin/smarttags/modZmStampSmartTag.h"

template <typename Interface>
class SmartTagForwarder : public AddinObject<Interface> {
public:
    using AddinObject<Interface>::AddinObject;

    HRESULT get_SmartTagCount(std::int32_t* count) override
    {
        return Answer(count, [](CZmStampSmartTag& m) { return static_cast<std::int32_t>(m.SmartTagCount()); });
    }
    HRESULT get_SmartTagName(std::int32_t smartTagId, std::u16string* name) override
    {
        return Answer(name, [&](CZmStampSmartTag& m) { return m.SmartTagType(smartTagId - 1); });
    }

protected:
    // The manager's answer into *out.
    template <typename T, typename Get>
    static HRESULT Answer(T* out, Get get)
    {
        if (!out)
            return E_POINTER;
        return GuardedCall([&] { *out = get(*SharedSmartTag()); });
    }
};
