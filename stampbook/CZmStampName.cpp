/*
 * Hands out new entries; Attach takes over the object's first reference.
 */
#include "stampbook/CZmStampName.h"

ComPtr<_CZmStampName> CZmStampName::Create()
{
    return ComPtr<_CZmStampName>::Attach(new CZmStampName());
}
