/*
 * Makes a font entry on the heap and returns it through its interface, owned by a ComPtr.
 */
#include "stampbook/CZm_FontName.h"

ComPtr<_CZm_FontName> CZm_FontName::Create()
{
    return ComPtr<_CZm_FontName>::Attach(new CZm_FontName());
}
