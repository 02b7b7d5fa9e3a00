// Variant: the subset of VARIANT types the system uses, with the conversions it relies on.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

#include <cstdint>
#include <optional>
#include <vector>

enum VARTYPE : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_UI4 = 19,
    VT_ARRAY = 0x2000,
};

// VARIANT_BOOL values.
constexpr std::int16_t VARIANT_TRUE = -1;
constexpr std::int16_t VARIANT_FALSE = 0;

// Currency: a 64-bit integer of 1/10000 units.
struct CY {
    std::int64_t int64 = 0;
    friend bool operator==(const CY&, const CY&) = default;
};

// DATE: days since 1899-12-30, the fraction the time of day.
using DATE = double;

// SAFEARRAY of bytes (VT_ARRAY | VT_UI1), one dimension, lower bound 0.
using ByteArray = std::vector<std::uint8_t>;
// SAFEARRAY of 32-bit integers (VT_ARRAY | VT_I4), one dimension, lower bound 0.
using Int32Array = std::vector<std::int32_t>;

class Variant {
public:
    Variant() = default;
    static Variant Null();
    static Variant Error(HRESULT scode);
    // VT_ERROR with DISP_E_PARAMNOTFOUND: an optional argument left out.
    static Variant Missing();

    Variant(std::int16_t v);
    Variant(std::int32_t v);
    Variant(float v);
    Variant(double v);
    Variant(CY v);
    static Variant Date(DATE d);
    Variant(bool v);
    Variant(std::uint8_t v);
    Variant(std::uint32_t v);
    Variant(std::u16string v);
    Variant(const char16_t* v);
    Variant(ComPtr<IDispatch> v);
    Variant(ComPtr<IUnknown> v);
    Variant(ByteArray v);
    Variant(Int32Array v);

    VARTYPE vt() const { return m_vt; }
    bool IsEmpty() const { return m_vt == VT_EMPTY; }
    bool IsMissing() const;

    // Direct reads; the type must match (asserted by the caller's knowledge).
    std::int16_t iVal() const { return static_cast<std::int16_t>(m_i); }
    std::int32_t lVal() const { return static_cast<std::int32_t>(m_i); }
    float fltVal() const { return static_cast<float>(m_r); }
    double dblVal() const { return m_r; }
    CY cyVal() const { return CY{m_i}; }
    DATE date() const { return m_r; }
    std::int16_t boolVal() const { return static_cast<std::int16_t>(m_i); }
    std::uint8_t bVal() const { return static_cast<std::uint8_t>(m_i); }
    std::uint32_t ulVal() const { return static_cast<std::uint32_t>(m_i); }
    HRESULT scode() const { return static_cast<HRESULT>(m_i); }
    const std::u16string& bstrVal() const { return m_s; }
    const ComPtr<IDispatch>& pdispVal() const { return m_disp; }
    const ComPtr<IUnknown>& punkVal() const { return m_unk; }
    const ByteArray& parray() const { return m_bytes; }
    const Int32Array& lArray() const { return m_longs; }

    // VariantChangeType with the invariant locale: numbers, Booleans, dates and
    // strings convert as Automation does; failures give DISP_E_TYPEMISMATCH or
    // DISP_E_OVERFLOW and leave out untouched. An array converts only to its
    // own type (or to Empty).
    HRESULT ChangeType(VARTYPE target, Variant& out) const;

    // Conversions that raise the automation error (ComError) when they fail.
    std::int16_t ToInt16() const;
    std::int32_t ToInt32() const;
    double ToDouble() const;
    bool ToBool() const;
    std::u16string ToString() const;
    DATE ToDate() const;
    CY ToCurrency() const;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    VARTYPE m_vt = VT_EMPTY;
    std::int64_t m_i = 0;   // I2, I4, CY, BOOL, UI1, UI4, ERROR
    double m_r = 0;         // R4, R8, DATE
    std::u16string m_s;
    ComPtr<IDispatch> m_disp;
    ComPtr<IUnknown> m_unk;
    ByteArray m_bytes;
    Int32Array m_longs;
};
