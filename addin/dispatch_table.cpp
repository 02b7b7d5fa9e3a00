/*
 * Stands between a call by name and the C++ member that answers it. Run checks the argument count,
 * wraps the arguments in a DispatchCall and starts the row's member. The member then pulls each
 * argument through Arg, which finds it with At and shapes it with Converted or ObjectOf. A bad
 * argument leaves these helpers as a thrown DispatchArgumentError, which Run turns into a plain
 * HRESULT and an argument index. Errors raised by the member itself become DISP_E_EXCEPTION with a
 * description.
 */
#include "addin/dispatch_table.h"
#include "addin/dispatch_slots.h"

#include "platform/com/error_info.h"

#include <new>

namespace {

// A value already of the wanted type is copied without going through ChangeType. The index plays
// no part in the conversion; it is carried so that a failure can name the argument.
Variant Converted(const Variant& v, VARTYPE type, std::size_t index)
{
    if (v.vt() == type)
        return v;
    Variant out;
    const HRESULT hr = v.ChangeType(type, out);
    if (FAILED(hr))
        throw DispatchArgumentError{hr, unsigned(index)};
    return out;
}

template <typename I>
ComPtr<I> ObjectOf(const Variant& v, std::size_t index)
{
    ComPtr<IUnknown> unknown;
    if (v.vt() == VT_DISPATCH)
        unknown = v.pdispVal();
    else if (v.vt() == VT_UNKNOWN)
        unknown = v.punkVal();
    else if (v.vt() != VT_EMPTY && v.vt() != VT_NULL)
        throw DispatchArgumentError{DISP_E_TYPEMISMATCH, unsigned(index)};
    if (!unknown)
        return nullptr;
    ComPtr<I> object = unknown.As<I>();
    if (!object)
        throw DispatchArgumentError{DISP_E_TYPEMISMATCH, unsigned(index)};
    return object;
}

} // namespace

// An index past the end, a null slot and a missing-argument marker all count as not supplied. The
// reference points at the caller's own variant, so a later Write to the same index changes what it
// shows.
const Variant& DispatchCall::At(std::size_t index) const
{
    if (index >= m_args.size() || !m_args[index] || m_args[index]->IsMissing())
        throw DispatchArgumentError{DISP_E_PARAMNOTFOUND, unsigned(index)};
    return *m_args[index];
}

template <>
bool DispatchCall::Arg<bool>(std::size_t index) const
{
    return Converted(At(index), VT_BOOL, index).boolVal() != VARIANT_FALSE;
}

template <>
std::int16_t DispatchCall::Arg<std::int16_t>(std::size_t index) const
{
    return Converted(At(index), VT_I2, index).iVal();
}

template <>
std::int32_t DispatchCall::Arg<std::int32_t>(std::size_t index) const
{
    return Converted(At(index), VT_I4, index).lVal();
}

template <>
float DispatchCall::Arg<float>(std::size_t index) const
{
    return Converted(At(index), VT_R4, index).fltVal();
}

// A plain VT_R8 number differs from VT_DATE and so still passes through ChangeType.
template <>
double DispatchCall::Arg<double>(std::size_t index) const
{
    return Converted(At(index), VT_DATE, index).date();
}

template <>
CY DispatchCall::Arg<CY>(std::size_t index) const
{
    return Converted(At(index), VT_CY, index).cyVal();
}

template <>
std::u16string DispatchCall::Arg<std::u16string>(std::size_t index) const
{
    return Converted(At(index), VT_BSTR, index).bstrVal();
}

// No conversion takes place, but a missing argument still throws in At and does not arrive as an
// empty Variant.
template <>
Variant DispatchCall::Arg<Variant>(std::size_t index) const
{
    return At(index);
}

template <>
ComPtr<IDispatch> DispatchCall::Arg<ComPtr<IDispatch>>(std::size_t index) const
{
    return ObjectOf<IDispatch>(At(index), index);
}

template <>
ComPtr<IFont> DispatchCall::Arg<ComPtr<IFont>>(std::size_t index) const
{
    return ObjectOf<IFont>(At(index), index);
}

Variant FontVariant(const ComPtr<IFont>& font)
{
    return Variant(font ? font.As<IDispatch>() : ComPtr<IDispatch>());
}

namespace dispatch_detail {

// Slots a row leaves out are null, so two names give 2. Run demands exactly this many arguments,
// which makes the name list part of the calling contract.
std::size_t ParamCount(const std::array<const char16_t*, 7>& params)
{
    std::size_t n = 0;
    for (const char16_t* p : params)
        n += p != nullptr;
    return n;
}

// The flags are a mask: a call carrying both DISPATCH_METHOD and DISPATCH_PROPERTYGET is accepted
// by Get rows and Method rows alike, and the table's Find settles which one wins.
bool Accepts(DispatchAccess access, std::uint16_t flags)
{
    switch (access) {
    case DispatchAccess::Get: return (flags & DISPATCH_PROPERTYGET) != 0;
    case DispatchAccess::Let: return (flags & DISPATCH_PROPERTYPUT) != 0;
    case DispatchAccess::Set: return (flags & DISPATCH_PROPERTYPUTREF) != 0;
    case DispatchAccess::Method: break;
    }
    return (flags & DISPATCH_METHOD) != 0;
}

HRESULT Run(const DispatchInterface& iface, std::size_t params, bool takesValue,
            const std::function<void(DispatchCall&)>& member, DispParams& dispParams, Variant* result,
            ExcepInfo* excepInfo, unsigned* argErr)
{
    // A let or set carries its value as one extra argument: a property without parameters needs 0
    // + 1 = 1. Optional arguments cannot be left off the end; they have to arrive as missing
    // markers.
    if (dispParams.args.size() != params + (takesValue ? 1 : 0))
        return DISP_E_BADPARAMCOUNT;
    DispatchCall call(dispParams.args, result);
    // The error goes to ErrorInfo even when the caller passed no excepInfo. An empty source falls
    // back to the interface's name.
    auto raised = [&](HRESULT number, const std::u16string& source, const std::u16string& description) {
        if (excepInfo)
            *excepInfo = ExcepInfo{number, source.empty() ? std::u16string(iface.name) : source, description};
        ErrorInfo::Set(ComResult::Fail(number, description));
        return DISP_E_EXCEPTION;
    };
    try {
        member(call);
        return S_OK;
    } catch (const DispatchArgumentError& e) {
        // Conversion happens inside the member, so statements before the failing Arg have already
        // run.
        if (argErr)
            *argErr = e.index;
        return e.hr;
    } catch (const ComError& e) {
        // A number that is not a failure code is replaced by E_FAIL, so an exception never reports
        // success.
        return raised(FAILED(e.Number()) ? e.Number() : E_FAIL, e.Source(), e.Description());
    } catch (const std::bad_alloc&) {
        // Must stand before the std::exception handler, its base class, which would otherwise
        // catch it.
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return raised(E_UNEXPECTED, {}, u"An unexpected failure in the add-in.");
    }
}

} // namespace dispatch_detail

namespace dispatch_slots {

// The number raised is the hr passed in; the pending error contributes just its description, and
// only if it is a failure with text.
void RaiseSlotFailure(HRESULT hr)
{
    const ComResult left = ErrorInfo::Take();
    throw ComError(hr, left.Failed() && !left.description.empty() ? left.description : u"Automation error");
}

} // namespace dispatch_slots
