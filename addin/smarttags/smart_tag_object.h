// What the add-in's smart-tag classes share: a COM object of the add-in
// module (it holds the module's lock count) whose callers use its typed
// interfaces, so it answers no names and no type information.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/no_type_info.h"

#include <string>
#include <vector>

template <typename... Interfaces>
class SmartTagObject : public ComObject<Interfaces...> {
public:
    explicit SmartTagObject(ComModule* module = nullptr, IUnknown* outer = nullptr)
        : ComObject<Interfaces...>(module, outer) {}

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
