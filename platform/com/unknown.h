// IUnknown and IDispatch as abstract classes whose virtual members follow COM's slot order.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

#include <cstdint>
#include <string>
#include <vector>

using ULONG = std::uint32_t;
using LCID = std::uint32_t;
using DISPID = std::int32_t;

// {00000000-0000-0000-C000-000000000046}
constexpr IID IID_IUnknown = MakeGuid(0x00000000, 0x0000, 0x0000,
                                      {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {00020400-0000-0000-C000-000000000046}
constexpr IID IID_IDispatch = MakeGuid(0x00020400, 0x0000, 0x0000,
                                       {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

class IUnknown {
public:
    static constexpr IID iid = IID_IUnknown;
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;   // slot 0
    virtual ULONG AddRef() = 0;                                    // slot 1
    virtual ULONG Release() = 0;                                   // slot 2

    // Typed helper over QueryInterface: T must declare `static constexpr IID iid`.
    template <typename T>
    HRESULT QueryInterface(T** pp)
    {
        return QueryInterface(T::iid, reinterpret_cast<void**>(pp));
    }

protected:
    ~IUnknown() = default;   // objects die through Release only
};

class Variant;
class ITypeInfo;

// DISPATCH_* flags of Invoke.
constexpr std::uint16_t DISPATCH_METHOD = 0x1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 0x2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 0x4;
constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 0x8;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;   // a collection's enumerator, for For Each

// Arguments of Invoke, in natural (left to right) order, unlike the reversed
// DISPPARAMS of Windows: nothing outside this process reads the array.
struct DispParams {
    std::vector<Variant*> args;   // by reference so that out-parameters can be written
};

// What a failed Invoke reports (EXCEPINFO).
struct ExcepInfo {
    HRESULT scode = S_OK;
    std::u16string source;
    std::u16string description;
};

class IDispatch : public IUnknown {
public:
    static constexpr IID iid = IID_IDispatch;
    virtual HRESULT GetTypeInfoCount(unsigned* pctinfo) = 0;                                  // 3
    virtual HRESULT GetTypeInfo(unsigned index, LCID lcid, ITypeInfo** ppTInfo) = 0;           // 4
    virtual HRESULT GetIDsOfNames(REFIID riid, const std::vector<std::u16string>& names,
                                  LCID lcid, std::vector<DISPID>& dispids) = 0;                // 5
    virtual HRESULT Invoke(DISPID dispid, REFIID riid, LCID lcid, std::uint16_t flags,
                           DispParams& params, Variant* result, ExcepInfo* excepInfo,
                           unsigned* argErr) = 0;                                              // 6

protected:
    ~IDispatch() = default;
};
