// ImpreskCtl: persistence over the property map, as a stream, inside a storage (the stream
// "Contents") and as a property bag with the text fonts flattened into single values.
// Everything a stream or a bag holds comes from a document: a load reads and checks all of it
// before it changes anything, so a damaged or hostile one fails with the control as it was.
#include "control/ImpreskCtl.h"

#include "control/impresk_property_map.h"

#include "platform/ole/stream_reader.h"

#include <array>
#include <utility>

using impresk::PropertyMap;
using impresk::PropertyMapEntry;
using impresk::PropKind;

namespace {

// Written first by Save and checked first by Load. A stream with a higher number is refused, so
// 0x00000301 fails while 0x00000300 and lower go on to be read with the one layout known here.
constexpr std::uint32_t kStreamVersion = 0x00000300;
constexpr char16_t kContentsStream[] = u"Contents";
// Longest string a stream may hold, in code units; a save never writes what a load refuses.
constexpr std::uint64_t kMaxStreamStringChars = std::uint64_t(1) << 20;

// The automation date range: 1 January 100 to the end of 31 December 9999.
constexpr double kMinDate = -657434.0;
// Exclusive bound: 2958465.75, 18:00 on 31 December 9999, is accepted, while 2958466.0, the first
// moment of the year 10000, is refused.
constexpr double kMaxDate = 2958466.0;

// Variant types of the stream.
namespace StreamVt {
// These are the automation VARTYPE numbers as they stand in saved streams. They are part of the
// file format: changing one would make existing documents unreadable or have them read as another
// type.
constexpr std::uint16_t I2 = 2, I4 = 3, R4 = 4, R8 = 5, CY = 6, DATE = 7, BSTR = 8, DISPATCH = 9, ERROR = 10,
                        BOOL = 11, UNKNOWN = 13, I1 = 16, UI1 = 17, UI2 = 18, UI4 = 19, INT = 22, UINT = 23;
}

// Splits the kinds in two: objects travel as a CLSID with persisted data and are put by reference,
// the rest are plain values put by value. The load paths rely on this one test for both choices.
bool IsObjectKind(PropKind kind) { return kind == PropKind::Font || kind == PropKind::Picture; }

// The type a put receives after a load. Int32 and Color fall to the default, so a colour is held
// as a signed 32-bit value with its bits unchanged. The extent kinds never get here, as the
// callers handle them first.
VARTYPE TargetType(PropKind kind)
{
    switch (kind) {
    case PropKind::Int16: return VT_I2;
    case PropKind::Float: return VT_R4;
    case PropKind::String: return VT_BSTR;
    case PropKind::Font:
    case PropKind::Picture: return VT_DISPATCH;
    default: return VT_I4;
    }
}

const CLSID& ObjectClass(PropKind kind) { return kind == PropKind::Font ? CLSID_StdFont : CLSID_StdPicture; }
const IID& ObjectIid(PropKind kind) { return kind == PropKind::Font ? IID_IFontDisp : IID_IPictureDisp; }

// A plain value converted to what the entry's put takes; refused when it does not convert, so
// that no put fails half-way through a load.
HRESULT ToEntryType(const PropertyMapEntry& e, const Variant& value, Variant& out)
{
    // Objects are turned away before any conversion is tried, so a plain property cannot take its
    // value from an object found in a bag.
    if (value.vt() == VT_DISPATCH || value.vt() == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    if (value.vt() == TargetType(e.kind)) {
        out = value;
        return S_OK;
    }
    return value.ChangeType(TargetType(e.kind), out);
}

// An object value of a bag: none, or an object of the entry's interface. Fonts are cloned so
// that the control never shares a font object with the bag.
HRESULT ToEntryObject(const PropertyMapEntry& e, const Variant& value, Variant& out)
{
    // VT_EMPTY and VT_NULL leave this pointer null, which is the valid answer "no object" and not
    // an error. A different plain type, such as a number, is a mismatch.
    ComPtr<IUnknown> unknown;
    if (value.vt() == VT_DISPATCH) unknown = value.pdispVal();
    else if (value.vt() == VT_UNKNOWN) unknown = value.punkVal();
    else if (value.vt() != VT_EMPTY && value.vt() != VT_NULL) return DISP_E_TYPEMISMATCH;
    if (!unknown) {
        out = Variant(ComPtr<IDispatch>());
        return S_OK;
    }
    // IFontDisp and IPictureDisp add no methods of their own to IDispatch, so the pointer the
    // query returns can be kept as an IDispatch.
    ComPtr<IDispatch> object;
    if (FAILED(unknown->QueryInterface(ObjectIid(e.kind), object.PutVoid())) || !object) return DISP_E_TYPEMISMATCH;
    if (e.kind == PropKind::Font) {
        ComPtr<IFont> font = object.As<IFont>();
        ComPtr<IFont> clone;
        if (!font || FAILED(font->Clone(clone.Put())) || !clone) return DISP_E_TYPEMISMATCH;
        // From here the value refers to the clone. A picture skips this block and stays the bag's
        // own object.
        object = clone.As<IFontDisp>();
    }
    out = Variant(std::move(object));
    return S_OK;
}

// One value of the stream: its variant type, then its bytes.
HRESULT ReadStreamValue(IStream* stream, const PropertyMapEntry& e, Variant& out)
{
    // Reads straight from the current position and leaves the stream just after the value, where
    // the next map entry begins. After a failure the position is of no further use, and Load gives
    // up at once.
    StreamReader r(stream);
    std::uint16_t vt = 0;
    HRESULT hr = r.ReadU16(vt);
    if (FAILED(hr)) return hr;
    const bool objectType = vt == StreamVt::DISPATCH || vt == StreamVt::UNKNOWN;
    // Checked in both directions: an object where the map has a plain value is refused, and so is
    // a plain value where it has a font or picture. This comes before any of the value's bytes are
    // read.
    if (objectType != IsObjectKind(e.kind)) return DISP_E_TYPEMISMATCH;

    if (objectType) {
        GUID clsid;
        if (FAILED(hr = r.ReadGuid(clsid))) return hr;
        // A null class id is how WriteStreamValue records "no object"; nothing follows it in the
        // stream.
        if (clsid.IsNull()) {
            out = Variant(ComPtr<IDispatch>());
            return S_OK;
        }
        // Only the standard object of the entry's kind is ever created from a document.
        if (clsid != ObjectClass(e.kind)) return REGDB_E_CLASSNOTREG;
        // OleLoadFromStream reads the class id itself, so the 16 bytes just read for the check are
        // stepped back over. Without this it would take the first bytes of the object's data for
        // the class id.
        if (FAILED(hr = stream->Seek(-16, STREAM_SEEK_CUR, nullptr))) return hr;
        ComPtr<IDispatch> object;
        if (FAILED(hr = OleLoadFromStream(stream, ObjectIid(e.kind), object.PutVoid()))) return hr;
        // A success code with no object is still a failed read: passing the null on would look
        // like a property saved empty.
        if (!object) return STG_E_READFAULT;
        out = Variant(std::move(object));
        return S_OK;
    }

    Variant value;
    switch (vt) {
    case StreamVt::I2: { std::int16_t v; hr = r.ReadI16(v); value = Variant(v); break; }
    // Stored as 16 bits, where VARIANT_TRUE is -1; a non-zero value of another kind also counts as
    // true.
    case StreamVt::BOOL: { std::int16_t v; hr = r.ReadI16(v); value = Variant(v != 0); break; }
    // Widened to 32 bits so that large values stay positive: 65535 remains 65535 instead of
    // becoming -1.
    case StreamVt::UI2: { std::uint16_t v; hr = r.ReadU16(v); value = Variant(std::int32_t(v)); break; }
    case StreamVt::I4:
    case StreamVt::INT: { std::int32_t v; hr = r.ReadI32(v); value = Variant(v); break; }
    // Unsigned 32-bit values (the colours) keep their bits.
    case StreamVt::UI4:
    // The colour 0x80000005, for example, becomes -2147483643 here, and WriteStreamValue casts it
    // back to the same four bytes.
    case StreamVt::UINT: { std::uint32_t v; hr = r.ReadU32(v); value = Variant(std::int32_t(v)); break; }
    case StreamVt::ERROR: { std::int32_t v; hr = r.ReadI32(v); value = Variant::Error(v); break; }
    case StreamVt::R4: { float v; hr = r.ReadF32(v); value = Variant(v); break; }
    case StreamVt::R8: { double v; hr = r.ReadF64(v); value = Variant(v); break; }
    case StreamVt::CY: { std::int64_t v; hr = r.ReadI64(v); value = Variant(CY{v}); break; }
    case StreamVt::DATE: {
        // Starts at zero because the range test looks at it. The test is written as a negated
        // "inside the range", so a NaN, which fails both comparisons, is refused too.
        double v = 0;
        hr = r.ReadF64(v);
        // Only dates of the years 100 to 9999 exist; others would not convert to a text.
        if (SUCCEEDED(hr) && !(v >= kMinDate && v < kMaxDate)) return DISP_E_OVERFLOW;
        value = Variant::Date(v);
        break;
    }
    // Read as a raw byte, then given its sign before widening: 0xFF becomes -1, not 255.
    case StreamVt::I1: { std::uint8_t v; hr = r.ReadU8(v); value = Variant(std::int16_t(std::int8_t(v))); break; }
    case StreamVt::UI1: { std::uint8_t v; hr = r.ReadU8(v); value = Variant(v); break; }
    case StreamVt::BSTR: {
        // A count of 0 is taken as an empty text, as is a count of 2 that covers just the
        // terminator. WriteStreamValue writes the second form.
        std::uint32_t bytes = 0;
        if (FAILED(hr = r.ReadU32(bytes))) return hr;
        std::u16string text;
        if (bytes != 0) {
            // The count covers the text and its terminating NUL, two bytes each.
            if (bytes % 2 != 0 || bytes < 2) return STG_E_READFAULT;
            if (FAILED(hr = r.ReadU16String(text, bytes / 2, kMaxStreamStringChars + 1))) return hr;
            // A last unit that is no terminator is a damaged count: dropping it would lose
            // a character and read the rest of the stream out of step.
            if (text.empty() || text.back() != u'\0') return STG_E_READFAULT;
            // The terminator was needed to check the count but is no part of the text. A count of
            // 6 reads three units, and two remain.
            text.pop_back();
        }
        value = Variant(std::move(text));
        break;
    }
    default:
        // The size of an unknown type's data is not known, so it cannot be skipped to reach the
        // next value; the whole load has to fail.
        return DISP_E_BADVARTYPE;
    }
    // One check serves the plain reads above. It must come before the conversion, as value holds
    // nothing meaningful after a failed read.
    if (FAILED(hr)) return hr;
    // The stream's type need not be the one WriteStreamValue would choose: an I2 for an Int32
    // entry is accepted as long as it converts.
    return ToEntryType(e, value, out);
}

// The counterpart of ReadStreamValue: each kind has one fixed stream type here, though reading
// accepts several. The two must be changed together, or a save yields a stream that a load
// refuses.
HRESULT WriteStreamValue(IStream* stream, const PropertyMapEntry& e, const Variant& value)
{
    StreamWriter w(stream);
    HRESULT hr = S_OK;
    switch (e.kind) {
    case PropKind::Int16:
        if (FAILED(hr = w.WriteU16(StreamVt::I2))) return hr;
        return w.WriteI16(value.iVal());
    case PropKind::Int32:
        if (FAILED(hr = w.WriteU16(StreamVt::I4))) return hr;
        return w.WriteI32(value.lVal());
    case PropKind::Color:
        if (FAILED(hr = w.WriteU16(StreamVt::UI4))) return hr;
        return w.WriteU32(std::uint32_t(value.lVal()));
    case PropKind::Float:
        if (FAILED(hr = w.WriteU16(StreamVt::R4))) return hr;
        return w.WriteF32(value.fltVal());
    case PropKind::String: {
        const std::u16string& text = value.bstrVal();
        // Tested before the first byte of this value goes out. The limit also keeps the byte count
        // below within 32 bits: 1048576 units give 2097154 bytes.
        if (text.size() > kMaxStreamStringChars) return DISP_E_OVERFLOW;
        if (FAILED(hr = w.WriteU16(StreamVt::BSTR))) return hr;
        // The count is in bytes and includes the terminator written last: "AB" gives 2 * 2 + 2 =
        // 6, then four bytes of text and two of zero.
        if (FAILED(hr = w.WriteU32(std::uint32_t(text.size() * 2 + 2)))) return hr;
        if (FAILED(hr = w.WriteU16String(text))) return hr;
        return w.WriteU16(0);
    }
    case PropKind::Font:
    case PropKind::Picture: {
        if (FAILED(hr = w.WriteU16(StreamVt::DISPATCH))) return hr;
        const ComPtr<IDispatch>& object = value.pdispVal();
        // No object is written as a null class id alone, which ReadStreamValue turns back into an
        // empty object value.
        if (!object) return w.WriteGuid(CLSID_NULL);
        // The object must be able to persist itself to a stream. If it cannot, the save fails with
        // the query's error, or E_NOINTERFACE when the query gave none, so a property is not
        // dropped silently.
        ComPtr<IPersistStream> persist = object.As<IPersistStream>(&hr);
        if (!persist) return FAILED(hr) ? hr : E_NOINTERFACE;
        // Writes the object's class id and then its data, the layout ReadStreamValue expects after
        // the type.
        return OleSaveToStream(persist.Get(), stream);
    }
    default:
        return E_UNEXPECTED;
    }
}

// The seven text fonts as the bag flattens them: bag prefix and DISPID.
struct FlatFont {
    // Joined with an attribute name to form the bag's key: "StampDateFont" and "Size" give
    // "StampDateFontSize". The prefixes are therefore part of the saved format.
    const char16_t* prefix;
    DISPID dispid;
};
// Shared by the bag's save and load, so a font added here is both written and read. The first
// prefix differs from its property's name: the caption font is the Font property.
const FlatFont kFlatFonts[] = {
    {u"StampCaptionFont", ImpreskDispId::Font},
    {u"StampDateFont", ImpreskDispId::StampDateFont},
    {u"StampNameFont", ImpreskDispId::StampNameFont},
    {u"StampCaptionFont2", ImpreskDispId::StampCaptionFont2},
    {u"StampNameFont2", ImpreskDispId::StampNameFont2},
    {u"StampCaptionFont3", ImpreskDispId::StampCaptionFont3},
    {u"StampNameFont3", ImpreskDispId::StampNameFont3},
};

// The attribute values a bag leaves out: SaveFlattenedFonts writes an attribute when it differs
// from these. Changing one changes what a missing key means, also for bags saved earlier.
constexpr char16_t kTemplateFace[] = u"ＭＳ Ｐゴシック";
constexpr std::uint32_t kTemplateSizeLow = 120000;
constexpr std::int16_t kTemplateWeight = 400;
constexpr std::int16_t kTemplateCharset = 128;
// The starting point for a loaded font when the control has none that can be cloned. It repeats
// the values the save leaves out, so attributes missing from the bag come out as they were. CY
// counts ten-thousandths, so 120000 is 12 points.
const FontDesc kFreshFontDesc{kTemplateFace, CY{120000}, kTemplateWeight, kTemplateCharset, false, false, false};

// A bag value: S_FALSE when the bag does not hold the name, S_OK with value, or the bag's error.
HRESULT ReadBag(IPropertyBag* bag, IErrorLog* log, const std::u16string& name, Variant& value)
{
    // The variant goes in with its type already set, since a bag takes that type as the one
    // wanted. An empty variant leaves the choice to the bag.
    HRESULT hr = bag->Read(name, &value, log);
    // E_INVALIDARG is the bag's answer for a name it does not hold, which is normal here because
    // defaults are not written. Callers must test for S_OK before using the value, as S_FALSE also
    // passes SUCCEEDED.
    return hr == E_INVALIDARG ? S_FALSE : hr;
}

} // namespace

// Reads a property through the same Invoke that automation clients use, so saves need no access of
// their own to the fields behind the map.
HRESULT ImpreskCtl::InvokeGet(DISPID dispid, Variant& value)
{
    DispParams none;
    return Invoke(dispid, GUID_NULL, 0, DISPATCH_PROPERTYGET, none, &value, nullptr, nullptr);
}

// Takes the value by copy because the parameters hold its address: it has to live until Invoke
// returns. Fonts and pictures are put with byRef set, plain values without.
HRESULT ImpreskCtl::InvokePut(DISPID dispid, Variant value, bool byRef)
{
    DispParams params;
    params.args = {&value};
    return Invoke(dispid, GUID_NULL, 0, byRef ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, params, nullptr,
                  nullptr, nullptr);
}

// ---- IPersistStreamInit ----

HRESULT ImpreskCtl::GetClassID(CLSID* clsid)
{
    if (!clsid) return E_POINTER;
    *clsid = CLSID_ImpreskCtl;
    return S_OK;
}

// S_FALSE means nothing to save, and it passes SUCCEEDED: callers have to compare with S_OK.
HRESULT ImpreskCtl::IsDirty() { return m_bRequiresSave ? S_OK : S_FALSE; }

// Changes nothing: a new control goes on with the state it already has.
HRESULT ImpreskCtl::InitNew() { return S_OK; }

HRESULT ImpreskCtl::Load(IStream* stream)
{
    if (!stream) return E_POINTER;
    StreamReader r(stream);
    std::uint32_t version = 0;
    HRESULT hr = r.ReadU32(version);
    if (FAILED(hr)) return hr;
    if (version > kStreamVersion) return E_FAIL;

    // Every value first: nothing changes until the whole stream has been read and checked.
    SizeL extent = m_sizeExtent;
    std::vector<std::pair<const PropertyMapEntry*, Variant>> values;
    // The stream carries no names, so values are matched to properties purely by the order of the
    // map. Moving, adding or removing an entry shifts everything behind it and breaks existing
    // streams.
    for (const PropertyMapEntry& e : PropertyMap()) {
        if (e.kind == PropKind::ExtentCx || e.kind == PropKind::ExtentCy) {
            std::int32_t v = 0;
            // The extent has no variant type in front of it, just four bytes for each side; Save
            // writes it the same way.
            if (FAILED(hr = r.ReadI32(v))) return hr;
            (e.kind == PropKind::ExtentCx ? extent.cx : extent.cy) = v;
            continue;
        }
        Variant value;
        if (FAILED(hr = ReadStreamValue(stream, e, value))) return hr;
        values.emplace_back(&e, std::move(value));
    }

    // Second phase: the stream is not touched again. The extent goes first, then the properties in
    // map order.
    SetExtent(extent);
    for (auto& [e, value] : values) {
        if (FAILED(InvokePut(e->dispid, std::move(value), IsObjectKind(e->kind)))) return E_FAIL;
    }
    // The sizes in container units set the extent again, rounded through the container's
    // units; the saved HIMETRIC values are the exact ones, so a load does not drift the size.
    if (!(m_sizeExtent == extent)) {
        SetExtent(extent);
        UpdatePositionFromExtent();
    }
    // Comes last so that a change mark left by the puts above does not make a freshly loaded
    // control look modified.
    SetDirty(false);
    return S_OK;
}

HRESULT ImpreskCtl::Save(IStream* stream, bool clearDirty)
{
    if (!stream) return E_POINTER;
    StreamWriter w(stream);
    HRESULT hr = w.WriteU32(kStreamVersion);
    if (FAILED(hr)) return hr;
    // This order is the stream's layout, as Load walks the same map. An error returns at once and
    // leaves a partly written stream, with the dirty flag not cleared.
    for (const PropertyMapEntry& e : PropertyMap()) {
        if (e.kind == PropKind::ExtentCx || e.kind == PropKind::ExtentCy) {
            hr = w.WriteI32(e.kind == PropKind::ExtentCx ? m_sizeExtent.cx : m_sizeExtent.cy);
        } else {
            Variant value;
            if (FAILED(hr = InvokeGet(e.dispid, value))) return hr;
            hr = WriteStreamValue(stream, e, value);
        }
        if (FAILED(hr)) return hr;
    }
    // Reached after the last value is written, so a failed save still counts as unsaved.
    if (clearDirty) SetDirty(false);
    return S_OK;
}

HRESULT ImpreskCtl::GetSizeMax(std::uint64_t* size)
{
    if (!size) return E_POINTER;
    *size = 0;
    // The size is found by a trial save into memory, so it is exact for the present state and
    // follows changes to the format without a formula of its own.
    ComPtr<IStream> measure = CreateMemoryStream();
    const bool dirty = m_bRequiresSave;
    HRESULT hr = Save(measure.Get(), false);
    // Restored before the error check, so asking for the size leaves the flag as it was whether
    // the trial succeeds or not.
    m_bRequiresSave = dirty;
    if (FAILED(hr)) return hr;
    // Moving by zero from the current position reports that position, which after the save equals
    // the number of bytes written.
    return measure->Seek(0, STREAM_SEEK_CUR, size);
}

// ---- IPersistStorage ----

HRESULT ImpreskCtl::InitNew(IStorage*) { return S_OK; }

HRESULT ImpreskCtl::Load(IStorage* storage)
{
    if (!storage) return E_POINTER;
    ComPtr<IStream> stream;
    HRESULT hr = storage->OpenStream(kContentsStream, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Put());
    if (FAILED(hr)) return hr;
    // The stream inside the storage has the same layout as a stand-alone one, so both ways of
    // loading share all checks.
    return Load(stream.Get());
}

HRESULT ImpreskCtl::Save(IStorage* storage, bool)
{
    if (!storage) return E_POINTER;
    ComPtr<IStream> stream;
    // STGM_CREATE replaces an existing stream of that name, so a shorter save leaves no tail of an
    // older one.
    HRESULT hr = storage->CreateStream(kContentsStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                       stream.Put());
    if (FAILED(hr)) return hr;
    // The dirty flag is cleared here, as soon as the stream is written; SaveCompleted does not
    // touch it.
    return Save(stream.Get(), true);
}

// The stream opened by a load or save is released before that call returns, so these two calls
// have nothing to let go of.
HRESULT ImpreskCtl::SaveCompleted(IStorage*) { return S_OK; }
HRESULT ImpreskCtl::HandsOffStorage() { return S_OK; }

// ---- IPersistPropertyBag ----

HRESULT ImpreskCtl::SaveFlattenedFonts(IPropertyBag* bag)
{
    for (const FlatFont& flat : kFlatFonts) {
        Variant value;
        HRESULT hr = InvokeGet(flat.dispid, value);
        if (FAILED(hr)) return hr;
        ComPtr<IFont> font = value.vt() == VT_DISPATCH && value.pdispVal() ? value.pdispVal().As<IFont>() : nullptr;
        // A property without a font writes no keys, and a later load finds nothing to apply for
        // that prefix.
        if (!font) continue;
        const std::u16string prefix = flat.prefix;
        BSTR name;
        CY size;
        bool bold = false, italic = false, underline = false, strike = false;
        // Starting from the template values means an attribute the font does not report counts as
        // a default and is not written.
        std::int16_t weight = kTemplateWeight, charset = kTemplateCharset;
        font->get_Name(&name);
        font->get_Size(&size);
        font->get_Bold(&bold);
        font->get_Italic(&italic);
        font->get_Underline(&underline);
        font->get_Strikethrough(&strike);
        font->get_Weight(&weight);
        font->get_Charset(&charset);
        // Booleans go into the bag as 32-bit numbers, -1 for true and 0 for false. Load asks for
        // them back as booleans and treats anything but VARIANT_FALSE as true.
        auto boolean = [](bool b) { return Variant(std::int32_t(b ? VARIANT_TRUE : VARIANT_FALSE)); };
        // Each row pairs "differs from the default" with the key's ending and value. A bold font
        // that otherwise matches the template yields one key, such as "StampNameFontBold".
        const std::pair<bool, std::pair<const char16_t*, Variant>> attributes[] = {
            {name != kTemplateFace, {u"Name", Variant(name)}},
            {std::uint32_t(size.int64) != kTemplateSizeLow, {u"Size", Variant(size)}},
            {bold, {u"Bold", boolean(bold)}},
            {italic, {u"Italic", boolean(italic)}},
            {underline, {u"Underline", boolean(underline)}},
            {strike, {u"Strikethrough", boolean(strike)}},
            {weight != kTemplateWeight, {u"Weight", Variant(weight)}},
            {charset != kTemplateCharset, {u"Charset", Variant(charset)}},
        };
        for (const auto& [differs, attribute] : attributes) {
            if (!differs) continue;
            if (FAILED(hr = bag->Write(prefix + attribute.first, attribute.second))) return hr;
        }
    }
    return S_OK;
}

HRESULT ImpreskCtl::Save(IPropertyBag* bag, bool clearDirty, bool)
{
    if (!bag) return E_POINTER;
    // The flattened keys come first, then the map under its own names. Both sets are read by Load,
    // which applies them in the same order.
    HRESULT hr = SaveFlattenedFonts(bag);
    if (FAILED(hr)) return hr;
    for (const PropertyMapEntry& e : PropertyMap()) {
        Variant value;
        // The extent goes into a bag as two unsigned 32-bit values, the same four bytes the stream holds.
        if (e.kind == PropKind::ExtentCx) value = Variant(static_cast<std::uint32_t>(m_sizeExtent.cx));
        else if (e.kind == PropKind::ExtentCy) value = Variant(static_cast<std::uint32_t>(m_sizeExtent.cy));
        else if (FAILED(hr = InvokeGet(e.dispid, value))) return hr;
        // Unlike the stream, a bag finds values by name, so the map's names must stay stable while
        // its order matters less.
        if (FAILED(hr = bag->Write(e.name, value))) return hr;
    }
    if (clearDirty) SetDirty(false);
    return S_OK;
}

HRESULT ImpreskCtl::Load(IPropertyBag* bag, IErrorLog* log)
{
    if (!bag) return E_POINTER;
    HRESULT hr = S_OK;

    // The flattened attributes go onto a fresh copy of each font, never onto the font object
    // itself, which another holder may share.
    std::vector<std::pair<DISPID, ComPtr<IFontDisp>>> fonts;
    for (const FlatFont& flat : kFlatFonts) {
        const std::u16string prefix = flat.prefix;
        ComPtr<IFont> fresh;
        // Makes the working copy on first use, so a font with no key in the bag is never cloned or
        // put back. Later attributes of the same font go onto that same copy.
        auto target = [&]() -> IFont* {
            if (fresh) return fresh.Get();
            Variant current;
            ComPtr<IFont> font;
            if (SUCCEEDED(InvokeGet(flat.dispid, current)) && current.vt() == VT_DISPATCH && current.pdispVal())
                font = current.pdispVal().As<IFont>();
            if (!font || FAILED(font->Clone(fresh.Put())) || !fresh) fresh = CreateStdFont(kFreshFontDesc);
            return fresh.Get();
        };
        // These give the bag the type to convert to; their values do not matter, since an
        // attribute is applied just when ReadBag returns S_OK.
        Variant name(u""), size(CY{}), bold(false), italic(false), underline(false), strike(false);
        Variant weight(std::int16_t(0)), charset(std::int16_t(0));
        if (FAILED(hr = ReadBag(bag, log, prefix + u"Name", name))) return hr;
        if (hr == S_OK && FAILED(hr = target()->put_Name(name.bstrVal()))) return hr;
        if (FAILED(hr = ReadBag(bag, log, prefix + u"Size", size))) return hr;
        if (hr == S_OK && FAILED(hr = target()->put_Size(size.cyVal()))) return hr;
        if (FAILED(hr = ReadBag(bag, log, prefix + u"Bold", bold))) return hr;
        if (hr == S_OK && FAILED(hr = target()->put_Bold(bold.boolVal() != VARIANT_FALSE))) return hr;
        if (FAILED(hr = ReadBag(bag, log, prefix + u"Italic", italic))) return hr;
        if (hr == S_OK && FAILED(hr = target()->put_Italic(italic.boolVal() != VARIANT_FALSE))) return hr;
        if (FAILED(hr = ReadBag(bag, log, prefix + u"Underline", underline))) return hr;
        if (hr == S_OK && FAILED(hr = target()->put_Underline(underline.boolVal() != VARIANT_FALSE))) return hr;
        if (FAILED(hr = ReadBag(bag, log, prefix + u"Strikethrough", strike))) return hr;
        if (hr == S_OK && FAILED(hr = target()->put_Strikethrough(strike.boolVal() != VARIANT_FALSE))) return hr;
        if (FAILED(hr = ReadBag(bag, log, prefix + u"Weight", weight))) return hr;
        if (hr == S_OK && FAILED(hr = target()->put_Weight(weight.iVal()))) return hr;
        if (FAILED(hr = ReadBag(bag, log, prefix + u"Charset", charset))) return hr;
        if (hr == S_OK && FAILED(hr = target()->put_Charset(charset.iVal()))) return hr;
        // Collected, not yet applied: an error in a later font or property can still end the load
        // before the control changes.
        if (fresh) fonts.emplace_back(flat.dispid, fresh.As<IFontDisp>());
    }

    SizeL extent = m_sizeExtent;
    bool extentGiven = false;
    std::vector<std::pair<const PropertyMapEntry*, Variant>> values;
    for (const PropertyMapEntry& e : PropertyMap()) {
        Variant value;
        // Asks for an unsigned 32-bit value to match what Save wrote. The cast back below keeps
        // the bits, so 4294967295 would become -1.
        if (e.kind == PropKind::ExtentCx || e.kind == PropKind::ExtentCy) value = Variant(std::uint32_t(0));
        if (FAILED(hr = ReadBag(bag, log, e.name, value))) return hr;
        // A missing name leaves the property at its present value; a bag need not be complete,
        // whereas a stream must be.
        if (hr == S_FALSE) continue;
        if (e.kind == PropKind::ExtentCx || e.kind == PropKind::ExtentCy) {
            (e.kind == PropKind::ExtentCx ? extent.cx : extent.cy) = static_cast<std::int32_t>(value.ulVal());
            extentGiven = true;
            continue;
        }
        Variant converted;
        // Everything is converted during this first phase, so a value of the wrong type stops the
        // load before the first put.
        hr = IsObjectKind(e.kind) ? ToEntryObject(e, value, converted) : ToEntryType(e, value, converted);
        if (FAILED(hr)) return hr;
        values.emplace_back(&e, std::move(converted));
    }

    // From here on the control changes. Flattened fonts go first, so a font the bag also holds as
    // an object under its map name is put later and wins.
    for (auto& [dispid, font] : fonts) {
        if (FAILED(InvokePut(dispid, Variant(ComPtr<IDispatch>(font)), true))) return E_FAIL;
    }
    if (extentGiven) SetExtent(extent);
    for (auto& [e, value] : values) {
        if (FAILED(InvokePut(e->dispid, std::move(value), IsObjectKind(e->kind)))) return E_FAIL;
    }
    // As with the stream, the puts may have altered the size, so the saved one is set again. A bag
    // without an extent keeps whatever size the puts led to.
    if (extentGiven && !(m_sizeExtent == extent)) {
        SetExtent(extent);
        UpdatePositionFromExtent();
    }
    SetDirty(false);
    return S_OK;
}
