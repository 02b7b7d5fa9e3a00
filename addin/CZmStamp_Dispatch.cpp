// The add-in object's automation face: what a caller holding it through the
// COM add-in entry reaches by member name.
#include "addin/CZmStamp.h"

#include "platform/com/no_type_info.h"

HRESULT CZmStamp::GetTypeInfoCount(unsigned* pctinfo)
{
    return NoTypeInfoCount(pctinfo);
}

HRESULT CZmStamp::GetTypeInfo(unsigned, LCID, ITypeInfo** ppTInfo)
{
    return NoTypeInfo(ppTInfo);
}

HRESULT CZmStamp::GetIDsOfNames(REFIID, const std::vector<std::u16string>& names, LCID, std::vector<DISPID>& dispids)
{
    dispids.assign(names.size(), DISPID_UNKNOWN);
    return DISP_E_UNKNOWNNAME;
}

HRESULT CZmStamp::Invoke(DISPID, REFIID, LCID, std::uint16_t, DispParams&, Variant*, ExcepInfo*, unsigned*)
{
    return DISP_E_MEMBERNOTFOUND;
}
