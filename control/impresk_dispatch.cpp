/*
 * Turns late-bound calls into calls on IImpreskCtl's slots. One constant table, kMembers, ties
 * each DISPID and name to small functions: templates instantiated per slot for properties,
 * hand-written ones for methods. Invoke finds the row, picks the function the flags ask for and
 * hands it the arguments; FromVariant converts them on the way in, and ToVariant wraps property
 * values on the way out. Name lookup and the type description read the same table, so a new row
 * shows up in all of them at once. Nothing here keeps state between calls.
 */
#include "control/impresk_dispatch.h"

#include "platform/text/case_fold.h"

#include <array>
#include <span>
#include <type_traits>

namespace {

// ---- values to and from variants ----

Variant ToVariant(std::int16_t v) { return Variant(v); }
Variant ToVariant(std::int32_t v) { return Variant(v); }
Variant ToVariant(std::uint32_t v) { return Variant(std::int32_t(v)); }   // OLE_COLOR travels as a Long
Variant ToVariant(float v) { return Variant(v); }
Variant ToVariant(BSTR v) { return Variant(std::move(v)); }
// Takes over the reference the getter handed out instead of adding one, so the variant's own
// release balances it.
Variant ToVariant(IDispatch* adopted) { return Variant(ComPtr<IDispatch>::Attach(adopted)); }
template <typename E>
    requires std::is_enum_v<E>
Variant ToVariant(E v)
{
    return Variant(std::int32_t(v));
}

// Converts only when the type differs; a variant that already has the wanted type is copied as it
// is. The FromVariant overloads for plain values all end up here, and they write their output only
// on success.
HRESULT Change(const Variant& v, VARTYPE type, Variant& out)
{
    return v.vt() == type ? (out = v, S_OK) : v.ChangeType(type, out);
}

HRESULT FromVariant(const Variant& v, std::int16_t& out)
{
    Variant c;
    HRESULT hr = Change(v, VT_I2, c);
    if (SUCCEEDED(hr)) out = c.iVal();
    return hr;
}

HRESULT FromVariant(const Variant& v, std::int32_t& out)
{
    Variant c;
    HRESULT hr = Change(v, VT_I4, c);
    if (SUCCEEDED(hr)) out = c.lVal();
    return hr;
}

// Goes through the signed Long that ToVariant produces, which keeps the bits. The color 0x8000000F
// travels as -2147483633 and comes back as 0x8000000F.
HRESULT FromVariant(const Variant& v, std::uint32_t& out)
{
    std::int32_t i = 0;
    HRESULT hr = FromVariant(v, i);
    if (SUCCEEDED(hr)) out = std::uint32_t(i);
    return hr;
}

// Enums travel as 32-bit integers. The number is cast without being compared with the enum's named
// values, so the slot can receive a value that has no name.
template <typename E>
    requires std::is_enum_v<E>
HRESULT FromVariant(const Variant& v, E& out)
{
    std::int32_t i = 0;
    HRESULT hr = FromVariant(v, i);
    if (SUCCEEDED(hr)) out = E(i);
    return hr;
}

HRESULT FromVariant(const Variant& v, float& out)
{
    Variant c;
    HRESULT hr = Change(v, VT_R4, c);
    if (SUCCEEDED(hr)) out = c.fltVal();
    return hr;
}

HRESULT FromVariant(const Variant& v, BSTR& out)
{
    Variant c;
    HRESULT hr = Change(v, VT_BSTR, c);
    if (SUCCEEDED(hr)) out = c.bstrVal();
    return hr;
}

// An object argument: nothing (empty, null or a null object) or an object of interface I.
template <typename I>
HRESULT FromVariant(const Variant& v, ComPtr<I>& out)
{
    // Cleared first, so the caller holds a null pointer after a type mismatch as well as after an
    // empty argument.
    out = nullptr;
    ComPtr<IUnknown> unknown;
    if (v.vt() == VT_DISPATCH) unknown = v.pdispVal();
    else if (v.vt() == VT_UNKNOWN) unknown = v.punkVal();
    else if (v.vt() != VT_EMPTY && v.vt() != VT_NULL) return DISP_E_TYPEMISMATCH;
    // No object is a valid value: the slot is then called with a null pointer, which is how a
    // caller passes Nothing for a font or picture.
    if (!unknown) return S_OK;
    HRESULT hr = S_OK;
    out = unknown.As<I>(&hr);
    // Whatever reason the object gave for not having the interface, the caller sees a type
    // mismatch; hr itself is dropped.
    return out ? S_OK : DISP_E_TYPEMISMATCH;
}

// ---- accessors through the slots ----

template <typename>
struct GetterOf;
// Reads a property's type off its getter's signature, so a table row names only the slot and the
// right ToVariant overload follows from it.
template <typename T>
struct GetterOf<HRESULT (IImpreskCtl::*)(T*)> {
    using type = T;
};
template <typename>
struct SetterOf;
// Strips const and reference from the slot's parameter, because Setter needs a local variable of
// that type to convert into.
template <typename T>
struct SetterOf<HRESULT (IImpreskCtl::*)(T)> {
    using type = std::remove_cvref_t<T>;
};

// An interface pointer is held in a ComPtr, so the reference gained by the conversion lasts until
// the slot has returned and is then released. Other types are held as they are.
template <typename T>
using Holder = std::conditional_t<std::is_pointer_v<T>, ComPtr<std::remove_pointer_t<T>>, T>;

// The slot is a template argument, so each property gets a plain function of the same signature
// that fits the table. On failure out stays untouched.
template <auto Get>
HRESULT Getter(IImpreskCtl& c, Variant& out)
{
    using T = typename GetterOf<decltype(Get)>::type;
    T value{};
    HRESULT hr = (c.*Get)(&value);
    if (SUCCEEDED(hr)) out = ToVariant(std::move(value));
    return hr;
}

template <auto Put>
HRESULT Setter(IImpreskCtl& c, const Variant& v)
{
    using T = typename SetterOf<decltype(Put)>::type;
    Holder<T> value{};
    HRESULT hr = FromVariant(v, value);
    if (FAILED(hr)) return hr;
    // The slot gets a borrowed pointer, since value still owns the reference.
    if constexpr (std::is_pointer_v<T>) return (c.*Put)(value.Get());
    else return (c.*Put)(value);
}

using GetFn = HRESULT (*)(IImpreskCtl&, Variant&);
using PutFn = HRESULT (*)(IImpreskCtl&, const Variant&);
using MethodFn = HRESULT (*)(IImpreskCtl&, std::span<Variant*>, Variant*, unsigned*);

// ---- methods ----

// The argument at index, converted; on failure *argErr names it.
template <typename T>
HRESULT Arg(std::span<Variant*> args, std::size_t index, T& out, unsigned* argErr)
{
    // A null entry stands for an argument the caller left out. Invoke hands over the list in
    // natural order, so the index reported through argErr counts from the first argument.
    HRESULT hr = args[index] ? FromVariant(*args[index], out) : DISP_E_PARAMNOTFOUND;
    if (FAILED(hr) && argErr) *argErr = unsigned(index);
    return hr;
}

// Writes an out-parameter through its argument, or into result when it was left out.
void Out(std::span<Variant*> args, std::size_t index, Variant value, Variant* result)
{
    // Replaces the caller's whole variant, type included. With neither an argument nor a result to
    // write to, the value is dropped.
    if (index < args.size() && args[index]) *args[index] = std::move(value);
    else if (result) *result = std::move(value);
}

// Works in two forms: with one argument the data becomes the call's result, with two it goes into
// the second argument and result is left alone.
HRESULT CallGetStampData(IImpreskCtl& c, std::span<Variant*> args, Variant* result, unsigned* argErr)
{
    if (args.empty() || args.size() > 2) return DISP_E_BADPARAMCOUNT;
    ImpreskData format{};
    if (HRESULT hr = Arg(args, 0, format, argErr); FAILED(hr)) return hr;
    Variant data;
    HRESULT hr = c.GetStampData(format, &data);
    // Runs whether or not the slot succeeded, so the caller's variant is replaced by what the slot
    // left in data, and hr still reports the failure.
    Out(args, 1, std::move(data), result);
    return hr;
}

HRESULT CallCreateStampDataFile(IImpreskCtl& c, std::span<Variant*> args, Variant*, unsigned* argErr)
{
    // Both arguments are inputs and required, and there is no value to return, so the result
    // parameter goes unused.
    if (args.size() != 2) return DISP_E_BADPARAMCOUNT;
    ImpreskData format{};
    BSTR path;
    if (HRESULT hr = Arg(args, 0, format, argErr); FAILED(hr)) return hr;
    if (HRESULT hr = Arg(args, 1, path, argErr); FAILED(hr)) return hr;
    return c.CreateStampDataFile(format, path);
}

HRESULT CallPrepareFonts(IImpreskCtl& c, std::span<Variant*> args, Variant* result, unsigned*)
{
    if (args.size() > 1) return DISP_E_BADPARAMCOUNT;
    std::int16_t count = 0;
    HRESULT hr = c.PrepareFonts(&count);
    // The count goes into the argument if one was given, otherwise into result. It starts at 0,
    // which is what the caller gets if the slot fails without setting it.
    Out(args, 0, Variant(count), result);
    return hr;
}

// Only the index is read from the caller; the other two arguments are purely outputs, so their old
// contents are never converted and cannot cause a type mismatch.
HRESULT CallFetchFonts(IImpreskCtl& c, std::span<Variant*> args, Variant*, unsigned* argErr)
{
    if (args.size() != 3) return DISP_E_BADPARAMCOUNT;
    std::int16_t index = 0, charset = 0;
    BSTR face;
    if (HRESULT hr = Arg(args, 0, index, argErr); FAILED(hr)) return hr;
    HRESULT hr = c.FetchFonts(index, &charset, &face);
    // Without a result to fall back on, an output whose argument was left out is discarded,
    // because one result could not carry both values.
    Out(args, 1, Variant(charset), nullptr);
    Out(args, 2, Variant(std::move(face)), nullptr);
    return hr;
}

// Serves the methods whose only parameter is a string output. The slot is a template argument, as
// in Getter, so another such method needs just a table row.
template <HRESULT (IImpreskCtl::*Get)(BSTR*)>
HRESULT CallStringOut(IImpreskCtl& c, std::span<Variant*> args, Variant* result, unsigned*)
{
    if (args.size() > 1) return DISP_E_BADPARAMCOUNT;
    BSTR text;
    HRESULT hr = (c.*Get)(&text);
    Out(args, 0, Variant(std::move(text)), result);
    return hr;
}

HRESULT CallAboutBox(IImpreskCtl& c, std::span<Variant*> args, Variant*, unsigned*)
{
    return args.empty() ? c.AboutBox() : DISP_E_BADPARAMCOUNT;
}

// ---- the table ----

struct Member {
    // A row is either a property, with get and at least one of put and putref, or a method, with
    // the other three pointers null. Invoke and Describe depend on that split.
    DISPID dispid;
    const char16_t* name;
    // A null function pointer means the member does not offer that kind of access: Invoke answers
    // DISP_E_MEMBERNOTFOUND and Describe omits the entry.
    GetFn get = nullptr;
    PutFn put = nullptr;
    // Assignment by reference, which only the object properties have. Font also has a put, while
    // the other fonts and the pictures have putref alone, so a plain put on them is refused.
    PutFn putref = nullptr;
    MethodFn method = nullptr;
    // Three places are enough for FetchFonts, the longest list here. Unused places stay null and
    // Describe skips them; a method with four parameters needs a larger array.
    std::array<const char16_t*, 3> params{};   // a method's parameter names
};

using C = IImpreskCtl;

// The order of the rows is the order in which Describe lists the members. DISPIDs and names must
// be unique, since both lookups stop at the first match. Trailing fields left out of a row keep
// their null defaults.
const Member kMembers[] = {
    {ImpreskDispId::Font, u"Font", Getter<&C::get_Font>, Setter<&C::put_Font>, Setter<&C::putref_Font>},
    {ImpreskDispId::ForeColor, u"ForeColor", Getter<&C::get_ForeColor>, Setter<&C::put_ForeColor>},
    {ImpreskDispId::BackColor, u"BackColor", Getter<&C::get_BackColor>, Setter<&C::put_BackColor>},
    {ImpreskDispId::Caption, u"Caption", Getter<&C::get_Caption>, Setter<&C::put_Caption>},
    {ImpreskDispId::PropertyVersion, u"_PropertyVersion", Getter<&C::get__PropertyVersion>,
     Setter<&C::put__PropertyVersion>},
    {ImpreskDispId::FrameShape, u"FrameShape", Getter<&C::get_FrameShape>, Setter<&C::put_FrameShape>},
    {ImpreskDispId::FrameCornerRoundRate, u"FrameCornerRoundRate", Getter<&C::get_FrameCornerRoundRate>,
     Setter<&C::put_FrameCornerRoundRate>},
    {ImpreskDispId::FrameWidth, u"FrameWidth", Getter<&C::get_FrameWidth>, Setter<&C::put_FrameWidth>},
    {ImpreskDispId::StampType, u"StampType", Getter<&C::get_StampType>, Setter<&C::put_StampType>},
    {ImpreskDispId::StampName, u"StampName", Getter<&C::get_StampName>, Setter<&C::put_StampName>},
    {ImpreskDispId::StampDate, u"StampDate", Getter<&C::get_StampDate>, Setter<&C::put_StampDate>},
    {ImpreskDispId::GetStampData, u"GetStampData", nullptr, nullptr, nullptr, CallGetStampData,
     {u"nStampDataFormat", u"pvStampData"}},
    {ImpreskDispId::CreateStampDataFile, u"CreateStampDataFile", nullptr, nullptr, nullptr,
     CallCreateStampDataFile, {u"nStampDataFormat", u"bstrFilePath"}},
    {ImpreskDispId::StampWidth, u"StampWidth", Getter<&C::get_StampWidth>, Setter<&C::put_StampWidth>},
    {ImpreskDispId::StampHeight, u"StampHeight", Getter<&C::get_StampHeight>, Setter<&C::put_StampHeight>},
    {ImpreskDispId::StampCaptionFontAutoScale, u"StampCaptionFontAutoScale",
     Getter<&C::get_StampCaptionFontAutoScale>, Setter<&C::put_StampCaptionFontAutoScale>},
    {ImpreskDispId::StampCaption, u"StampCaption", Getter<&C::get_StampCaption>, Setter<&C::put_StampCaption>},
    {ImpreskDispId::StampDateFont, u"StampDateFont", Getter<&C::get_StampDateFont>, nullptr,
     Setter<&C::putref_StampDateFont>},
    {ImpreskDispId::StampNameFont, u"StampNameFont", Getter<&C::get_StampNameFont>, nullptr,
     Setter<&C::putref_StampNameFont>},
    {ImpreskDispId::StampDateFontAutoScale, u"StampDateFontAutoScale", Getter<&C::get_StampDateFontAutoScale>,
     Setter<&C::put_StampDateFontAutoScale>},
    {ImpreskDispId::StampNameFontAutoScale, u"StampNameFontAutoScale", Getter<&C::get_StampNameFontAutoScale>,
     Setter<&C::put_StampNameFontAutoScale>},
    {ImpreskDispId::DataText, u"DataText", Getter<&C::get_DataText>, Setter<&C::put_DataText>},
    {ImpreskDispId::WatermarkApplication, u"WatermarkApplication", Getter<&C::get_WatermarkApplication>,
     Setter<&C::put_WatermarkApplication>},
    {ImpreskDispId::WatermarkTitle, u"WatermarkTitle", Getter<&C::get_WatermarkTitle>,
     Setter<&C::put_WatermarkTitle>},
    {ImpreskDispId::WatermarkColor, u"WatermarkColor", Getter<&C::get_WatermarkColor>,
     Setter<&C::put_WatermarkColor>},
    {ImpreskDispId::Watermark, u"Watermark", Getter<&C::get_Watermark>, Setter<&C::put_Watermark>},
    {ImpreskDispId::WatermarkText, u"WatermarkText", Getter<&C::get_WatermarkText>, Setter<&C::put_WatermarkText>},
    {ImpreskDispId::WatermarkFont, u"WatermarkFont", Getter<&C::get_WatermarkFont>, nullptr,
     Setter<&C::putref_WatermarkFont>},
    {ImpreskDispId::BackgroundPicture, u"BackgroundPicture", Getter<&C::get_BackgroundPicture>, nullptr,
     Setter<&C::putref_BackgroundPicture>},
    {ImpreskDispId::BackgroundPictureMode, u"BackgroundPictureMode", Getter<&C::get_BackgroundPictureMode>,
     Setter<&C::put_BackgroundPictureMode>},
    {ImpreskDispId::StampCaptionFont2, u"StampCaptionFont2", Getter<&C::get_StampCaptionFont2>, nullptr,
     Setter<&C::putref_StampCaptionFont2>},
    {ImpreskDispId::StampNameFont2, u"StampNameFont2", Getter<&C::get_StampNameFont2>, nullptr,
     Setter<&C::putref_StampNameFont2>},
    {ImpreskDispId::StampCaptionFont3, u"StampCaptionFont3", Getter<&C::get_StampCaptionFont3>, nullptr,
     Setter<&C::putref_StampCaptionFont3>},
    {ImpreskDispId::StampNameFont3, u"StampNameFont3", Getter<&C::get_StampNameFont3>, nullptr,
     Setter<&C::putref_StampNameFont3>},
    {ImpreskDispId::PrepareFonts, u"PrepareFonts", nullptr, nullptr, nullptr, CallPrepareFonts, {u"pnFontsCount"}},
    {ImpreskDispId::FetchFonts, u"FetchFonts", nullptr, nullptr, nullptr, CallFetchFonts,
     {u"nIndex", u"pnCharSet", u"pbstrFaceName"}},
    {ImpreskDispId::GetUserDomainName, u"GetUserDomainName", nullptr, nullptr, nullptr,
     CallStringOut<&C::GetUserDomainName>, {u"pbstrUserDomainName"}},
    {ImpreskDispId::GetUserFullName, u"GetUserFullName", nullptr, nullptr, nullptr,
     CallStringOut<&C::GetUserFullName>, {u"pbstrUserFullName"}},
    {ImpreskDispId::LeftTopCornerPicture, u"LeftTopCornerPicture", Getter<&C::get_LeftTopCornerPicture>, nullptr,
     Setter<&C::putref_LeftTopCornerPicture>},
    {ImpreskDispId::LeftBottomCornerPicture, u"LeftBottomCornerPicture", Getter<&C::get_LeftBottomCornerPicture>,
     nullptr, Setter<&C::putref_LeftBottomCornerPicture>},
    {ImpreskDispId::RightTopCornerPicture, u"RightTopCornerPicture", Getter<&C::get_RightTopCornerPicture>, nullptr,
     Setter<&C::putref_RightTopCornerPicture>},
    {ImpreskDispId::RightBottomCornerPicture, u"RightBottomCornerPicture",
     Getter<&C::get_RightBottomCornerPicture>, nullptr, Setter<&C::putref_RightBottomCornerPicture>},
    {ImpreskDispId::AboutBox, u"AboutBox", nullptr, nullptr, nullptr, CallAboutBox},
};

// The pointer refers to the constant table and stays valid for the life of the module; null means
// the DISPID is unknown.
const Member* Find(DISPID dispid)
{
    for (const Member& m : kMembers)
        if (m.dispid == dispid) return &m;
    return nullptr;
}

} // namespace

HRESULT ImpreskDispatch::Invoke(IImpreskCtl& control, DISPID dispid, std::uint16_t flags, DispParams& params,
                                Variant* result, unsigned* argErr)
{
    const Member* m = Find(dispid);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    std::span<Variant*> args(params.args);

    // Assignments are handled first and never fall through to the method or get branches.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        // When both put flags are set, putref wins.
        PutFn put = (flags & DISPATCH_PROPERTYPUTREF) ? m->putref : m->put;
        if (!put) return DISP_E_MEMBERNOTFOUND;
        if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
        if (!args[0]) return DISP_E_PARAMNOTFOUND;
        HRESULT hr = put(control, *args[0]);
        // Setter has no argErr parameter, so the position is filled in here; a put has a single
        // argument, hence 0.
        if (hr == DISP_E_TYPEMISMATCH && argErr) *argErr = 0;
        return hr;
    }
    // Automation clients may set the method and get flags together when the syntax does not tell
    // which is meant. Since no row has both functions, the member itself decides: GetStampData
    // runs as a method, Caption is read as a property.
    if ((flags & DISPATCH_METHOD) && m->method) return m->method(control, args, result, argErr);
    if ((flags & DISPATCH_PROPERTYGET) && m->get) {
        // None of the properties is indexed, so a get with arguments is an error.
        if (!args.empty()) return DISP_E_BADPARAMCOUNT;
        Variant value;
        HRESULT hr = m->get(control, value);
        // After a failed get this stores an empty variant, because Getter writes value only on
        // success. A caller that wants no value may pass a null result.
        if (result) *result = std::move(value);
        return hr;
    }
    // Reached when the member exists but not in the requested way, such as a get on AboutBox or a
    // method call on Caption.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT ImpreskDispatch::GetIDsOfNames(const std::vector<std::u16string>& names, std::vector<DISPID>& dispids)
{
    // Filled before the search, so after a failure each name that was not resolved reads
    // DISPID_UNKNOWN.
    dispids.assign(names.size(), DISPID_UNKNOWN);
    if (names.empty()) return S_OK;
    for (const Member& m : kMembers) {
        if (zm::text::EqualsIgnoreCase(m.name, names[0])) {
            dispids[0] = m.dispid;
            // Names after the first would be parameter names, which are not resolved. Asking for
            // Caption and one more name yields Caption's DISPID, then DISPID_UNKNOWN, and the
            // error code; the first entry is still usable.
            return names.size() == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

std::u16string ImpreskDispatch::NameOf(DISPID dispid)
{
    const Member* m = Find(dispid);
    return m ? std::u16string(m->name) : std::u16string();
}

// Emits one entry per kind of access rather than per row: Font gives three, StampDateFont two (get
// and putref) and a method one. Entries of the same property share its DISPID and differ in the
// invoke kind.
std::vector<TypeMemberDescription> ImpreskDispatch::Describe()
{
    std::vector<TypeMemberDescription> members;
    for (const Member& m : kMembers) {
        if (m.method) {
            TypeMemberDescription d{m.dispid, m.name, INVOKE_FUNC};
            for (const char16_t* p : m.params)
                if (p) d.params.emplace_back(p);
            members.push_back(std::move(d));
            // A method row has no property functions, so its single entry completes it.
            continue;
        }
        if (m.get) members.push_back({m.dispid, m.name, INVOKE_PROPERTYGET});
        if (m.put) members.push_back({m.dispid, m.name, INVOKE_PROPERTYPUT});
        if (m.putref) members.push_back({m.dispid, m.name, INVOKE_PROPERTYPUTREF});
    }
    return members;
}
