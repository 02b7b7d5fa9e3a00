/*
 * Checks for a missing add-in object or host operation object and throws ComError in its place, so
 * callers receive a reference they need not test but must not keep beyond its owner.
 */
#include "dialogs/add_in_object.h"

#include "addin/CZmStamp.h"
#include "platform/com/com_error.h"

namespace {

constexpr HRESULT kObjectNotSet = MakeHresult(0x800A0000u + 91);

} // namespace

CZmStamp& AddInObject(const ComPtr<CZmStamp>& objZmStamp, const char16_t* source)
{
    if (!objZmStamp)
        throw ComError(kObjectNotSet, u"Object variable or With block variable not set", source);
    return *objZmStamp.Get();
}

IZmStampOpe& HostOpeOf(CZmStamp& objZmStamp, const char16_t* source)
{
    IZmStampOpe* ope = objZmStamp.HostOpe();
    if (!ope)
        throw ComError(kObjectNotSet, u"Object variable or With block variable not set", source);
    return *ope;
}
