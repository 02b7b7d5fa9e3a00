// An add-in COM object whose members other programs reach by name: its
// IDispatch answers from the class's dispatch table (Self::DispatchMembers())
// and names its members through the type information of the add-in's type
// library, or of Self::DispatchTypeInfo() for a class the library does not list.
#pragma once

#include "addin/addin_object.h"
#include "addin/ardelix_type_library.h"
#include "addin/dispatch_table.h"

template <typename Self, typename... Interfaces>
class DispatchedObject : public AddinObject<Interfaces...> {
public:
    using AddinObject<Interfaces...>::AddinObject;

    HRESULT GetTypeInfoCount(unsigned* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(unsigned index, LCID, ITypeInfo** ppTInfo) override
    {
        if (!ppTInfo)
            return E_POINTER;
        *ppTInfo = nullptr;
        if (index != 0)
            return DISP_E_BADINDEX;
        *ppTInfo = TypeInfo().Detach();
        return *ppTInfo ? S_OK : TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetIDsOfNames(REFIID riid, const std::vector<std::u16string>& names, LCID,
                          std::vector<DISPID>& dispids) override
    {
        dispids.assign(names.size(), DISPID_UNKNOWN);
        if (riid != GUID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        const ComPtr<ITypeInfo> info = TypeInfo();
        return info ? info->GetIDsOfNames(names, &dispids) : DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID dispid, REFIID riid, LCID, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo, unsigned* argErr) override
    {
        if (riid != GUID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        return Self::DispatchMembers().Invoke(static_cast<Self&>(*this), dispid, flags, params, result, excepInfo,
                                              argErr);
    }

private:
    static ComPtr<ITypeInfo> TypeInfo()
    {
        if constexpr (requires { Self::DispatchTypeInfo(); })
            return Self::DispatchTypeInfo();
        else
            return ArdelixTypeInfo(Self::DispatchMembers().Interface().iid);
    }
};
