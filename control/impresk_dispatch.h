// ImpreskDispatch: IImpreskCtl's members by dispatch identifier and by name, the dispatch
// table behind the control's IDispatch::Invoke. It reaches the control only through the
// interface's slots, so a call by DISPID does exactly what the same call through the slot does.
#pragma once

#include "control/IImpreskCtl.h"

#include "platform/com/type_info.h"

#include <string>
#include <vector>

class ImpreskDispatch {
public:
    // Arguments in natural order; a put's value is the last argument, out-parameters of the
    // methods are written through their argument (or, when left out, into result).
    static HRESULT Invoke(IImpreskCtl& control, DISPID dispid, std::uint16_t flags, DispParams& params,
                          Variant* result, unsigned* argErr);
    // The DISPID of a member name, without regard to letter case; DISP_E_UNKNOWNNAME for
    // others (parameter names included).
    static HRESULT GetIDsOfNames(const std::vector<std::u16string>& names, std::vector<DISPID>& dispids);
    // The member name of a DISPID, "" for one the interface does not have.
    static std::u16string NameOf(DISPID dispid);
    // The members as the type information describes them: a property's get, put and putref
    // each once, a method with its parameter names, in the table's order.
    static std::vector<TypeMemberDescription> Describe();
};
