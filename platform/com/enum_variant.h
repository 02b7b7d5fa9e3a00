// IEnumVARIANT: what a collection's _NewEnum hands out, so that a dispatch caller
// can walk it with For Each.
#pragma once

#include "platform/com/unknown.h"

// {00020404-0000-0000-C000-000000000046}
constexpr IID IID_IEnumVARIANT = MakeGuid(0x00020404, 0x0000, 0x0000,
                                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

// Next fills up to celt variants of rgVar and sets the count fetched (S_FALSE when
// fewer were left), Skip moves on (S_FALSE past the end), Reset starts again, Clone
// copies the position.
class IEnumVARIANT : public IUnknown {
public:
    static constexpr IID iid = IID_IEnumVARIANT;
    virtual HRESULT Next(ULONG celt, Variant* rgVar, ULONG* pCeltFetched) = 0;   // 3
    virtual HRESULT Skip(ULONG celt) = 0;                                        // 4
    virtual HRESULT Reset() = 0;                                                 // 5
    virtual HRESULT Clone(IEnumVARIANT** ppEnum) = 0;                            // 6

protected:
    ~IEnumVARIANT() = default;
};
