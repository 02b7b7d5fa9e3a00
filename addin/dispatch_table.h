// The add-in's objects by name: one table of rows per interface, each row one
// accessor (property get, let or set) or one method, with its dispatch
// identifier, name and parameter names. The same rows answer Invoke and
// describe the interface to the type library, so what a caller browses is
// what a call by name reaches. A member's raised error comes back as
// DISP_E_EXCEPTION with its number, source and description in EXCEPINFO.
#pragma once

#include "platform/com/com_error.h"
#include "platform/com/type_info.h"
#include "platform/com/variant.h"
#include "platform/ole/std_font.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

enum class DispatchAccess : std::uint8_t { Get, Let, Set, Method };

// What ends a call before its member runs: the failure and the argument it names.
struct DispatchArgumentError {
    HRESULT hr;
    unsigned index;
};

// The arguments of one call, in natural order; a let's value comes last.
class DispatchCall {
public:
    DispatchCall(std::span<Variant*> args, Variant* result) : m_args(args), m_result(result) {}

    std::size_t Count() const { return m_args.size(); }
    // The argument converted to T; a failure ends the call with the type
    // mismatch (or overflow) naming the argument.
    template <typename T>
    T Arg(std::size_t index) const;
    // An object argument of interface I, or none; another object is a type mismatch.
    template <typename I>
    ComPtr<I> ObjectArg(std::size_t index) const
    {
        const ComPtr<IDispatch> object = Arg<ComPtr<IDispatch>>(index);
        if (!object)
            return nullptr;
        ComPtr<I> typed = object.template As<I>();
        if (!typed)
            throw DispatchArgumentError{DISP_E_TYPEMISMATCH, unsigned(index)};
        return typed;
    }
    // The answer, dropped when the caller asked for none.
    void Return(Variant value)
    {
        if (m_result)
            *m_result = std::move(value);
    }
    // Writes a by-reference argument back to the caller's variable.
    void Write(std::size_t index, Variant value)
    {
        if (index < m_args.size() && m_args[index])
            *m_args[index] = std::move(value);
    }

private:
    const Variant& At(std::size_t index) const;
    std::span<Variant*> m_args;
    Variant* m_result;
};

template <>
bool DispatchCall::Arg<bool>(std::size_t index) const;
template <>
std::int16_t DispatchCall::Arg<std::int16_t>(std::size_t index) const;
template <>
std::int32_t DispatchCall::Arg<std::int32_t>(std::size_t index) const;
template <>
float DispatchCall::Arg<float>(std::size_t index) const;
// A double argument is a date (DATE); sizes travel as float.
template <>
double DispatchCall::Arg<double>(std::size_t index) const;
template <>
CY DispatchCall::Arg<CY>(std::size_t index) const;
template <>
std::u16string DispatchCall::Arg<std::u16string>(std::size_t index) const;
template <>
Variant DispatchCall::Arg<Variant>(std::size_t index) const;
// Objects: nothing (empty, Null or a null object) or an object answering the
// interface; anything else is a type mismatch.
template <>
ComPtr<IDispatch> DispatchCall::Arg<ComPtr<IDispatch>>(std::size_t index) const;
template <>
ComPtr<IFont> DispatchCall::Arg<ComPtr<IFont>>(std::size_t index) const;

// A font answer travels as its IDispatch.
Variant FontVariant(const ComPtr<IFont>& font);
// An object answer of a dispatch interface; none travels as a null object.
template <typename I>
Variant ObjectVariant(const ComPtr<I>& object)
{
    return Variant(ComPtr<IDispatch>(object ? static_cast<IDispatch*>(object.Get()) : nullptr));
}
// An object face of this module handed in as argument index, as its class
// Face; the type mismatch for anything else.
template <typename Face>
Face& FaceArg(const DispatchCall& c, std::size_t index)
{
    const ComPtr<IDispatch> object = c.Arg<ComPtr<IDispatch>>(index);
    ComPtr<typename Face::FaceInterface> face;
    if (!object || FAILED(object->QueryInterface(Face::FaceInterface::iid, face.PutVoid())) || !face)
        throw DispatchArgumentError{DISP_E_TYPEMISMATCH, unsigned(index)};
    return static_cast<Face&>(*face);
}
// Shape ids travel as an array of 32-bit integers.
inline Variant ShapeIdsVariant(std::vector<std::int32_t> ids) { return Variant(Int32Array(std::move(ids))); }
inline constexpr VARTYPE kShapeIdsType = static_cast<VARTYPE>(VT_ARRAY | VT_I4);

// The type information's name for a value of T (dates are doubles tagged by the row).
template <typename T>
constexpr VARTYPE VarTypeOf()
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return VT_BOOL;
    else if constexpr (std::is_same_v<U, std::int16_t>) return VT_I2;
    else if constexpr (std::is_same_v<U, std::int32_t>) return VT_I4;
    else if constexpr (std::is_same_v<U, float>) return VT_R4;
    else if constexpr (std::is_same_v<U, double>) return VT_DATE;
    else if constexpr (std::is_same_v<U, CY>) return VT_CY;
    else if constexpr (std::is_same_v<U, std::u16string>) return VT_BSTR;
    else if constexpr (std::is_same_v<U, Variant>) return VT_EMPTY;
    else return VT_DISPATCH;
}

template <typename T>
struct DispatchRow {
    DISPID dispid;
    const char16_t* name;
    DispatchAccess access;
    void (*call)(T& self, DispatchCall& call);
    std::array<const char16_t*, 7> params{};   // the member's own arguments; a let's value is not named
    VARTYPE result = VT_EMPTY;                 // a get's or a method's answer
};

struct DispatchInterface {
    GUID iid;
    const char16_t* name;
    const char16_t* help;
};

namespace dispatch_detail {

std::size_t ParamCount(const std::array<const char16_t*, 7>& params);
bool Accepts(DispatchAccess access, std::uint16_t flags);
// Runs one row; the member's raised error fills EXCEPINFO.
HRESULT Run(const DispatchInterface& iface, std::size_t params, bool takesValue,
            const std::function<void(DispatchCall&)>& member, DispParams& dispParams, Variant* result,
            ExcepInfo* excepInfo, unsigned* argErr);

} // namespace dispatch_detail

template <typename T>
class DispatchTable {
public:
    constexpr DispatchTable(DispatchInterface iface, std::span<const DispatchRow<T>> rows) : m_iface(iface), m_rows(rows)
    {
    }

    const DispatchInterface& Interface() const { return m_iface; }

    // DISP_E_MEMBERNOTFOUND for an identifier or an access the table lacks,
    // DISP_E_BADPARAMCOUNT for a wrong number of arguments.
    HRESULT Invoke(T& self, DISPID dispid, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo, unsigned* argErr) const
    {
        const DispatchRow<T>* row = Find(dispid, flags);
        if (!row)
            return DISP_E_MEMBERNOTFOUND;
        const bool takesValue = row->access == DispatchAccess::Let || row->access == DispatchAccess::Set;
        return dispatch_detail::Run(
            m_iface, dispatch_detail::ParamCount(row->params), takesValue,
            [&](DispatchCall& c) { row->call(self, c); }, params, result, excepInfo, argErr);
    }

    // One member description per row, in the table's order.
    TypeDescription Describe() const
    {
        TypeDescription type{m_iface.iid, TKIND_DISPATCH, m_iface.name, m_iface.help};
        for (const DispatchRow<T>& row : m_rows) {
            TypeMemberDescription m{row.dispid, row.name, Kind(row.access)};
            for (const char16_t* p : row.params)
                if (p)
                    m.params.emplace_back(p);
            m.result = row.result;
            type.members.push_back(std::move(m));
        }
        return type;
    }

private:
    static INVOKEKIND Kind(DispatchAccess access)
    {
        switch (access) {
        case DispatchAccess::Get: return INVOKE_PROPERTYGET;
        case DispatchAccess::Let: return INVOKE_PROPERTYPUT;
        case DispatchAccess::Set: return INVOKE_PROPERTYPUTREF;
        case DispatchAccess::Method: break;
        }
        return INVOKE_FUNC;
    }
    // A call that may be a method or a get (both flags) takes the method first.
    const DispatchRow<T>* Find(DISPID dispid, std::uint16_t flags) const
    {
        const DispatchRow<T>* found = nullptr;
        for (const DispatchRow<T>& row : m_rows) {
            if (row.dispid != dispid || !dispatch_detail::Accepts(row.access, flags))
                continue;
            if (row.access == DispatchAccess::Method)
                return &row;
            if (!found)
                found = &row;
        }
        return found;
    }

    DispatchInterface m_iface;
    std::span<const DispatchRow<T>> m_rows;
};
