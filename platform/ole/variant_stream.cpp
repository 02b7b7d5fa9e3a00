/*
 * Converts a Variant to a tagged stream value and back. The two-argument writer only picks the tag
 * and passes it to the three-argument one, which converts the value first and then writes tag and
 * payload, so a failed conversion returns before the tag goes out. The reader switches on the tag
 * to choose the payload's width and assigns the caller's Variant as the last step before success.
 * Nothing is kept between calls except the stream's position, so tag and payload must be written
 * and read in the same order and widths.
 */
#include "platform/ole/variant_stream.h"

#include "platform/ole/persist_stream.h"
#include "platform/ole/stream_reader.h"


namespace {

// Longest string accepted from a stream, in bytes with its NUL.
constexpr std::uint64_t kMaxStringBytes = std::uint64_t(1) << 24;

// The count is in bytes and includes the NUL: "ab" gives 2 * 2 + 2 = 6, then four bytes of text
// and two of NUL. An empty string therefore writes the count 2, which keeps it apart from the
// count 0 of an absent string.
HRESULT WriteString(StreamWriter& w, const std::u16string& s)
{
    HRESULT hr = w.WriteU32(static_cast<std::uint32_t>(2 * s.size() + 2));
    if (SUCCEEDED(hr))
        hr = w.WriteU16String(s);
    if (SUCCEEDED(hr))
        hr = w.WriteU16(0);
    return hr;
}

HRESULT WriteObject(IStream* stream, IUnknown* object)
{
    if (!object)
        return OleSaveToStream(nullptr, stream);
    ComPtr<IPersistStream> persist;
    HRESULT hr = object->QueryInterface(IID_IPersistStream, persist.PutVoid());
    // Whatever error the query gives, the caller sees the one code that says the object cannot be
    // persisted.
    if (FAILED(hr))
        return E_NOINTERFACE;
    return OleSaveToStream(persist.Get(), stream);
}

} // namespace

HRESULT WriteVariantToStream(IStream* stream, const Variant& value)
{
    switch (value.vt()) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BSTR:
    case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN: case VT_UI1:
        return WriteVariantToStream(stream, value, value.vt());
    // Empty and Null come here too; the VT_BSTR case writes them as an empty string without trying
    // to convert them.
    default:
        return WriteVariantToStream(stream, value, VT_BSTR);
    }
}

HRESULT WriteVariantToStream(IStream* stream, const Variant& value, std::uint16_t streamType)
{
    if (!stream)
        return E_POINTER;
    StreamWriter w(stream);
    // Converts to a Variant type that holds the stream type's bits.
    auto as = [&](VARTYPE vt, Variant& out) {
        if (value.vt() == vt) {
            out = value;
            return S_OK;
        }
        return value.ChangeType(vt, out);
    };
    Variant v;
    HRESULT hr = S_OK;
    switch (streamType) {
    case VT_I2: case kStreamTypeI1:
        if (FAILED(hr = as(VT_I2, v))) return hr;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        // A one-byte integer travels through VT_I2 and keeps its low byte: -1 is 0xFFFF, goes out
        // as 0xFF, and the reader sign-extends it back to -1.
        return streamType == VT_I2 ? w.WriteI16(v.iVal()) : w.WriteU8(static_cast<std::uint8_t>(v.iVal()));
    case VT_BOOL:
        if (FAILED(hr = as(VT_BOOL, v))) return hr;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        return w.WriteI16(v.boolVal());
    case kStreamTypeUI2:
        // VT_I2 stops at 32767, so the unsigned 16-bit range needs VT_I4 as its carrier: 40000
        // goes out as 0x9C40 and is read back as 40000.
        if (FAILED(hr = as(VT_I4, v))) return hr;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        return w.WriteU16(static_cast<std::uint16_t>(v.lVal()));
    // Signed and unsigned share one path because only the 32 bits matter; an unsigned value above
    // 0x7FFFFFFF is held as a negative VT_I4 and has the same four bytes.
    case VT_I4: case kStreamTypeUI4: case kStreamTypeInt: case kStreamTypeUInt:
        if (FAILED(hr = as(VT_I4, v))) return hr;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        return w.WriteI32(v.lVal());
    case VT_ERROR:
        // Error codes are not converted from other types; the value must already be one.
        if (value.vt() != VT_ERROR) return DISP_E_TYPEMISMATCH;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        return w.WriteI32(value.scode());
    case VT_R4:
        if (FAILED(hr = as(VT_R4, v))) return hr;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        return w.WriteF32(v.fltVal());
    case VT_R8: case VT_DATE:
        if (FAILED(hr = as(static_cast<VARTYPE>(streamType), v))) return hr;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        return w.WriteF64(streamType == VT_R8 ? v.dblVal() : v.date());
    case VT_CY:
        if (FAILED(hr = as(VT_CY, v))) return hr;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        // The scaled integer is stored as it is, in units of 1/10000, so 1.5 is written as 15000.
        return w.WriteI64(v.cyVal().int64);
    case VT_UI1:
        if (FAILED(hr = as(VT_UI1, v))) return hr;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        return w.WriteU8(v.bVal());
    case VT_DISPATCH: case VT_UNKNOWN: {
        IUnknown* object = value.vt() == VT_DISPATCH ? static_cast<IUnknown*>(value.pdispVal().Get())
                         : value.vt() == VT_UNKNOWN  ? value.punkVal().Get()
                                                     : nullptr;
        // Empty passes as "no object" and is saved like a null pointer. The check stands before
        // the tag so that a mismatch writes nothing.
        if (value.vt() != VT_DISPATCH && value.vt() != VT_UNKNOWN && !value.IsEmpty())
            return DISP_E_TYPEMISMATCH;
        if (FAILED(hr = w.WriteU16(streamType))) return hr;
        return WriteObject(stream, object);
    }
    case VT_BSTR: {
        std::u16string text;
        if (value.vt() == VT_BSTR) {
            text = value.bstrVal();
        } else if (!value.IsEmpty() && value.vt() != VT_NULL) {
            if (FAILED(hr = value.ChangeType(VT_BSTR, v))) return hr;
            text = v.bstrVal();
        }
        if (FAILED(hr = w.WriteU16(VT_BSTR))) return hr;
        return WriteString(w, text);
    }
    default:
        return DISP_E_BADVARTYPE;
    }
}

HRESULT WriteAbsentStringToStream(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    StreamWriter w(stream);
    HRESULT hr = w.WriteU16(VT_BSTR);
    return SUCCEEDED(hr) ? w.WriteU32(0) : hr;
}

HRESULT ReadVariantFromStream(IStream* stream, Variant& value)
{
    if (!stream)
        return E_POINTER;
    StreamReader r(stream);
    std::uint16_t type = 0;
    HRESULT hr = r.ReadU16(type);
    if (FAILED(hr))
        return hr;
    switch (type) {
    case VT_I2: case VT_BOOL: case kStreamTypeUI2: {
        // Read unsigned, then interpreted by tag: 0xFFFF becomes -1 for VT_I2, true for VT_BOOL
        // (as does any nonzero value) and 65535 for the unsigned type.
        std::uint16_t u = 0;
        if (FAILED(hr = r.ReadU16(u))) return hr;
        if (type == VT_I2) value = Variant(static_cast<std::int16_t>(u));
        else if (type == VT_BOOL) value = Variant(u != 0);
        else value = Variant(static_cast<std::int32_t>(u));
        return S_OK;
    }
    case VT_I4: case VT_ERROR: case kStreamTypeUI4: case kStreamTypeInt: case kStreamTypeUInt: {
        std::int32_t i = 0;
        if (FAILED(hr = r.ReadI32(i))) return hr;
        value = type == VT_ERROR ? Variant::Error(i) : Variant(i);
        return S_OK;
    }
    case VT_R4: {
        float f = 0;
        if (FAILED(hr = r.ReadF32(f))) return hr;
        value = Variant(f);
        return S_OK;
    }
    case VT_R8: case VT_DATE: {
        double d = 0;
        if (FAILED(hr = r.ReadF64(d))) return hr;
        value = type == VT_R8 ? Variant(d) : Variant::Date(d);
        return S_OK;
    }
    case VT_CY: {
        std::int64_t c = 0;
        if (FAILED(hr = r.ReadI64(c))) return hr;
        value = Variant(CY{c});
        return S_OK;
    }
    case kStreamTypeI1: case VT_UI1: {
        std::uint8_t b = 0;
        if (FAILED(hr = r.ReadU8(b))) return hr;
        // The inner cast to a signed byte does the sign extension: 0xFE becomes -2, where widening
        // it directly would give 254.
        value = type == VT_UI1 ? Variant(b) : Variant(static_cast<std::int16_t>(static_cast<std::int8_t>(b)));
        return S_OK;
    }
    case VT_BSTR: {
        std::uint32_t count = 0;
        if (FAILED(hr = r.ReadU32(count))) return hr;
        // An absent string has no payload, not even a NUL, so it must leave before the code below
        // looks at the last character.
        if (count == 0) {
            value = Variant(std::u16string());
            return S_OK;
        }
        // Checked before the text is read, so a bad count cannot ask for a huge buffer. With 0 and
        // odd counts gone, at least one character, the NUL, is expected.
        if (count % 2 != 0 || count > kMaxStringBytes)
            return STG_E_DOCFILECORRUPT;
        std::u16string text;
        if (FAILED(hr = r.ReadU16String(text, count / 2, kMaxStringBytes / 2))) return hr;
        if (text.back() != u'\0')
            return STG_E_DOCFILECORRUPT;
        text.pop_back();
        value = Variant(CutAtNul(text));
        return S_OK;
    }
    case VT_DISPATCH: case VT_UNKNOWN: {
        // Both object tags are loaded through IDispatch, so a value written as VT_UNKNOWN does not
        // keep that type.
        ComPtr<IDispatch> object;
        if (FAILED(hr = OleLoadFromStream(stream, IID_IDispatch, object.PutVoid()))) return hr;
        value = Variant(object);
        return S_OK;
    }
    default:
        return DISP_E_BADVARTYPE;
    }
}
