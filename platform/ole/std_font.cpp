/*
 * Implements the standard font object: one description that is reached through IFont, late-bound
 * through IDispatch, and as a block in a stream. An accepted property write goes through Change,
 * which stores it, drops the cached handle, marks the font dirty and tells the connected sinks.
 * Load replaces the whole description and leaves the font clean. PutProperty converts a variant
 * and calls the same setters, so their range checks hold for late-bound callers too. The handle is
 * built on demand from the description and the SetRatio scale, so whatever alters either must
 * reset it.
 */
#include "platform/ole/std_font.h"

#include "platform/com/com_object.h"
#include "platform/com/connection_point.h"
#include "platform/com/no_type_info.h"
#include "platform/gdi/log_font.h"
#include "platform/ole/ole_errors.h"
#include "platform/ole/std_font_object.h"
#include "platform/ole/stream_reader.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <array>
#include <cmath>

namespace {

// Own data of a font in a stream, little-endian:
//   u16 version (1), u16 flags (1 italic, 2 underline, 4 strikethrough), i16 weight,
//   i16 character set, i64 size (1/10000 pt), u32 name length in code units, the name.
constexpr std::uint16_t kStreamVersion = 1;
constexpr std::uint32_t kMaxStoredName = 255;
constexpr std::int16_t kMaxWeight = 1000;

// The part of the font that is compared, cloned and saved. The defaulted comparison covers all
// members, so a member added here counts at once in Change and IsEqual, but Save, Load and
// GetSizeMax have to be extended by hand.
struct Description {
    std::u16string name;
    CY size;
    std::int16_t weight = 400;
    std::int16_t charset = 128;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    friend bool operator==(const Description&, const Description&) = default;
};

// Creation from a FontDesc reports no error, so bad values are replaced: a negative size by
// FontDesc's default, and a weight outside 0 to 1000 by 400, so 1200 becomes 400. The setters
// reject the same values instead.
Description FromDesc(const FontDesc& d)
{
    Description r;
    r.name = CutAtNul(d.name);
    r.size = d.size.int64 < 0 ? FontDesc{}.size : d.size;
    r.weight = d.weight < 0 || d.weight > kMaxWeight ? std::int16_t(400) : d.weight;
    r.charset = d.charset;
    r.italic = d.italic;
    r.underline = d.underline;
    r.strikethrough = d.strikethrough;
    return r;
}

struct NamedDispid {
    const char16_t* name;
    DISPID dispid;
};
constexpr std::array<NamedDispid, 8> kDispids = {{
    {u"Name", DISPID_FONT_NAME}, {u"Size", DISPID_FONT_SIZE}, {u"Bold", DISPID_FONT_BOLD},
    {u"Italic", DISPID_FONT_ITALIC}, {u"Underline", DISPID_FONT_UNDER},
    {u"Strikethrough", DISPID_FONT_STRIKE}, {u"Weight", DISPID_FONT_WEIGHT}, {u"Charset", DISPID_FONT_CHARSET},
}};

class StdFont : public ComObject<IFont, IFontDisp, IPersistStream, IConnectionPointContainer> {
public:
    explicit StdFont(Description d) : m_desc(std::move(d)) {}

    // IFont
    HRESULT get_Name(BSTR* name) override { return Get(name, m_desc.name); }
    HRESULT put_Name(const BSTR& name) override
    {
        // The name is cut at a NUL here, since Load refuses a stored name that contains one.
        std::u16string n = CutAtNul(name);
        return Change(DISPID_FONT_NAME, [&](Description& d) { d.name = std::move(n); });
    }
    HRESULT get_Size(CY* size) override { return Get(size, m_desc.size); }
    HRESULT put_Size(CY size) override
    {
        if (size.int64 < 0)
            return CTL_E_INVALIDPROPERTYVALUE;
        return Change(DISPID_FONT_SIZE, [&](Description& d) { d.size = size; });
    }
    HRESULT get_Bold(bool* bold) override { return Get(bold, zm::gdi::IsBoldWeight(m_desc.weight)); }
    HRESULT put_Bold(bool bold) override
    {
        // Bold has no field of its own but lives in the weight: setting it on a font of weight 900
        // gives 700, and clearing it on one of 300 gives 400.
        return Change(DISPID_FONT_BOLD, [&](Description& d) { d.weight = bold ? 700 : 400; });
    }
    HRESULT get_Italic(bool* italic) override { return Get(italic, m_desc.italic); }
    HRESULT put_Italic(bool italic) override
    {
        return Change(DISPID_FONT_ITALIC, [&](Description& d) { d.italic = italic; });
    }
    HRESULT get_Underline(bool* underline) override { return Get(underline, m_desc.underline); }
    HRESULT put_Underline(bool underline) override
    {
        return Change(DISPID_FONT_UNDER, [&](Description& d) { d.underline = underline; });
    }
    HRESULT get_Strikethrough(bool* strikethrough) override { return Get(strikethrough, m_desc.strikethrough); }
    HRESULT put_Strikethrough(bool strikethrough) override
    {
        return Change(DISPID_FONT_STRIKE, [&](Description& d) { d.strikethrough = strikethrough; });
    }
    HRESULT get_Weight(std::int16_t* weight) override { return Get(weight, m_desc.weight); }
    HRESULT put_Weight(std::int16_t weight) override
    {
        if (weight < 0 || weight > kMaxWeight)
            return CTL_E_INVALIDPROPERTYVALUE;
        return Change(DISPID_FONT_WEIGHT, [&](Description& d) { d.weight = weight; });
    }
    HRESULT get_Charset(std::int16_t* charset) override { return Get(charset, m_desc.charset); }
    HRESULT put_Charset(std::int16_t charset) override
    {
        return Change(DISPID_FONT_CHARSET, [&](Description& d) { d.charset = charset; });
    }

    HRESULT get_hFont(zm::gdi::FontHandle* font) override
    {
        if (!font)
            return E_POINTER;
        // Built at the first request and kept until Change, Load or SetRatio resets it.
        if (!m_handle)
            m_handle = zm::gdi::CreateFontIndirect(ToLogFont());
        *font = m_handle;
        return S_OK;
    }

    HRESULT Clone(IFont** clone) override
    {
        if (!clone)
            return E_POINTER;
        // The copy takes the description and the ratio but starts clean, with no handle and no
        // connected sinks. It is handed over without AddRef, just as the creators below use
        // Attach: a new object's first reference belongs to the caller.
        auto* copy = new StdFont(m_desc);
        copy->m_cyLogical = m_cyLogical;
        copy->m_cyHimetric = m_cyHimetric;
        *clone = copy;
        return S_OK;
    }

    HRESULT IsEqual(IFont* other) override
    {
        if (!other)
            return E_POINTER;
        // Reads the other font through its interface, so another implementation of IFont can be
        // compared as well. Ratio, handle and dirty flag play no part; names must match in letter
        // case too, and a getter that fails makes the fonts unequal.
        Description o;
        bool ok = SUCCEEDED(other->get_Name(&o.name)) && SUCCEEDED(other->get_Size(&o.size)) &&
                  SUCCEEDED(other->get_Weight(&o.weight)) && SUCCEEDED(other->get_Charset(&o.charset)) &&
                  SUCCEEDED(other->get_Italic(&o.italic)) && SUCCEEDED(other->get_Underline(&o.underline)) &&
                  SUCCEEDED(other->get_Strikethrough(&o.strikethrough));
        return ok && o == m_desc ? S_OK : S_FALSE;
    }

    HRESULT SetRatio(std::int32_t cyLogical, std::int32_t cyHimetric) override
    {
        // cyHimetric is a divisor in ToLogFont, so zero must not be stored.
        if (cyLogical <= 0 || cyHimetric <= 0)
            return E_INVALIDARG;
        // The ratio is not part of the description: changing it needs a new handle but neither
        // dirties the font nor notifies the sinks.
        if (cyLogical != m_cyLogical || cyHimetric != m_cyHimetric)
            m_handle.reset();
        m_cyLogical = cyLogical;
        m_cyHimetric = cyHimetric;
        return S_OK;
    }

    // IFontDisp (IDispatch)
    HRESULT GetTypeInfoCount(unsigned* pctinfo) override { return NoTypeInfoCount(pctinfo); }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo** ppTInfo) override { return NoTypeInfo(ppTInfo); }
    HRESULT GetIDsOfNames(REFIID, const std::vector<std::u16string>& names, LCID,
                          std::vector<DISPID>& dispids) override
    {
        // Only the first name can be a property; later ones would be argument names, which font
        // properties do not have. The names size and x give DISPID_FONT_SIZE and DISPID_UNKNOWN,
        // with DISP_E_UNKNOWNNAME as the result.
        dispids.assign(names.size(), DISPID_UNKNOWN);
        bool all = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
            bool found = false;
            for (const NamedDispid& n : kDispids)
                if (i == 0 && zm::text::EqualsIgnoreCase(names[i], n.name)) {
                    dispids[i] = n.dispid;
                    found = true;
                }
            all = all && found;
        }
        return all ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo, unsigned* argErr) override;

    // IPersistStream
    HRESULT GetClassID(CLSID* clsid) override
    {
        if (!clsid)
            return E_POINTER;
        *clsid = CLSID_StdFont;
        return S_OK;
    }
    HRESULT IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, bool clearDirty) override;
    HRESULT GetSizeMax(std::uint64_t* size) override
    {
        // The fixed fields take 2 + 2 + 2 + 2 + 8 + 4 = 20 bytes and each code unit 2, so the name
        // Arial makes 30. The class identifier that OleSaveToStream writes is not counted, and for
        // a name that Save cuts the figure is an upper bound.
        if (!size)
            return E_POINTER;
        *size = 20 + 2 * static_cast<std::uint64_t>(m_desc.name.size());
        return S_OK;
    }

    // IConnectionPointContainer
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override
    {
        if (ppEnum)
            *ppEnum = nullptr;
        return E_NOTIMPL;
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override
    {
        return ConnectionPoint::Find({&m_notify}, riid, ppCP);
    }

private:
    template <typename T, typename V>
    static HRESULT Get(T* out, const V& value)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }

    // Applies a change; holders hear of it only when the description really changed.
    template <typename F>
    HRESULT Change(DISPID dispid, F&& apply)
    {
        // The change is made on a copy so that it can be compared: writing Italic = true to an
        // italic font leaves the handle, the dirty flag and the sinks alone.
        Description next = m_desc;
        apply(next);
        if (next == m_desc)
            return S_OK;
        m_desc = std::move(next);
        m_handle.reset();
        m_dirty = true;
        // Notified last, so a sink that reads the font back sees the new value and gets a handle
        // built from it.
        m_notify.NotifyChanged(dispid);
        return S_OK;
    }

    zm::gdi::LogFont ToLogFont() const
    {
        zm::gdi::LogFont lf;
        // Points to logical units: size × (cyLogical / cyHimetric) × 2540 / 72, as a
        // character (em) height.
        double pixels = static_cast<double>(m_desc.size.int64) / 10000.0 * 2540.0 / 72.0 *
                        static_cast<double>(m_cyLogical) / static_cast<double>(m_cyHimetric);
        // With the default ratio, 12 pt (size 120000) gives 12 × 2540 / 72 × 96 / 2540 = 16
        // pixels, stored as -16; the negative sign marks a character height rather than a cell
        // height. Capping before the rounding keeps a huge size from reaching the 32-bit
        // conversion.
        double clamped = std::min<double>(pixels, zm::gdi::LogFont::kMaxPixelHeight);
        lf.height = -static_cast<std::int32_t>(std::llround(clamped));
        lf.weight = m_desc.weight;
        lf.italic = m_desc.italic;
        lf.underline = m_desc.underline;
        lf.strikeOut = m_desc.strikethrough;
        lf.charSet = static_cast<std::uint8_t>(m_desc.charset & 0xFF);
        lf.faceName = m_desc.name;
        return lf;
    }

    HRESULT GetProperty(DISPID dispid, Variant& out) const;
    HRESULT PutProperty(DISPID dispid, const Variant& value);

    Description m_desc;
    std::int32_t m_cyLogical = 96;     // the screen's logical pixels per inch ...
    std::int32_t m_cyHimetric = 2540;  // ... per inch in HIMETRIC
    zm::gdi::FontHandle m_handle;
    bool m_dirty = false;
    ConnectionPoint m_notify{static_cast<IConnectionPointContainer*>(this), IID_IPropertyNotifySink};
};

HRESULT StdFont::GetProperty(DISPID dispid, Variant& out) const
{
    switch (dispid) {
    case DISPID_FONT_NAME: out = Variant(m_desc.name); return S_OK;
    case DISPID_FONT_SIZE: out = Variant(m_desc.size); return S_OK;
    case DISPID_FONT_BOLD: out = Variant(zm::gdi::IsBoldWeight(m_desc.weight)); return S_OK;
    case DISPID_FONT_ITALIC: out = Variant(m_desc.italic); return S_OK;
    case DISPID_FONT_UNDER: out = Variant(m_desc.underline); return S_OK;
    case DISPID_FONT_STRIKE: out = Variant(m_desc.strikethrough); return S_OK;
    case DISPID_FONT_WEIGHT: out = Variant(m_desc.weight); return S_OK;
    case DISPID_FONT_CHARSET: out = Variant(m_desc.charset); return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

// A failed conversion returns before a setter runs, so the font stays as it was and the
// conversion's own error code reaches Invoke, which uses it to fill argErr.
HRESULT StdFont::PutProperty(DISPID dispid, const Variant& value)
{
    Variant v;
    auto as = [&](VARTYPE vt) { return value.ChangeType(vt, v); };
    HRESULT hr = S_OK;
    switch (dispid) {
    case DISPID_FONT_NAME:
        if (FAILED(hr = as(VT_BSTR))) return hr;
        return put_Name(v.bstrVal());
    case DISPID_FONT_SIZE:
        if (FAILED(hr = as(VT_CY))) return hr;
        return put_Size(v.cyVal());
    case DISPID_FONT_BOLD:
    case DISPID_FONT_ITALIC:
    case DISPID_FONT_UNDER:
    case DISPID_FONT_STRIKE: {
        if (FAILED(hr = as(VT_BOOL))) return hr;
        bool b = v.boolVal() != VARIANT_FALSE;
        if (dispid == DISPID_FONT_BOLD) return put_Bold(b);
        if (dispid == DISPID_FONT_ITALIC) return put_Italic(b);
        if (dispid == DISPID_FONT_UNDER) return put_Underline(b);
        return put_Strikethrough(b);
    }
    case DISPID_FONT_WEIGHT:
        if (FAILED(hr = as(VT_I2))) return hr;
        return put_Weight(v.iVal());
    case DISPID_FONT_CHARSET:
        if (FAILED(hr = as(VT_I2))) return hr;
        return put_Charset(v.iVal());
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT StdFont::Invoke(DISPID dispid, REFIID, LCID, std::uint16_t flags, DispParams& params, Variant* result,
                        ExcepInfo* excepInfo, unsigned* argErr)
{
    (void)excepInfo;
    // The put flag is tested first, so a call that carries put and get flags together is a put.
    if (flags & DISPATCH_PROPERTYPUT) {
        // The value put is the last argument; font properties take no index.
        if (params.args.size() != 1 || !params.args[0])
            return DISP_E_BADPARAMCOUNT;
        HRESULT hr = PutProperty(dispid, *params.args[0]);
        // These two codes mean that the value did not convert, so the caller is pointed at
        // argument 0, the only one. A value that converts but is out of range returns its error
        // without setting argErr.
        if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) && argErr)
            *argErr = 0;
        return hr;
    }
    if (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) {
        if (!params.args.empty())
            return DISP_E_BADPARAMCOUNT;
        Variant value;
        HRESULT hr = GetProperty(dispid, value);
        // Without a result pointer the value is dropped, but an unknown dispid is still reported.
        if (SUCCEEDED(hr) && result)
            *result = std::move(value);
        return hr;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT StdFont::Save(IStream* stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    StreamWriter w(stream);
    // The cut is made on a copy: the font keeps its full name, while the stream gets one within
    // the length that Load accepts.
    std::u16string name(zm::text::CutWhole(m_desc.name, kMaxStoredName));
    std::uint16_t bits = static_cast<std::uint16_t>((m_desc.italic ? 1 : 0) | (m_desc.underline ? 2 : 0) |
                                                    (m_desc.strikethrough ? 4 : 0));
    HRESULT hr;
    if (FAILED(hr = w.WriteU16(kStreamVersion)) || FAILED(hr = w.WriteU16(bits)) ||
        FAILED(hr = w.WriteI16(m_desc.weight)) || FAILED(hr = w.WriteI16(m_desc.charset)) ||
        FAILED(hr = w.WriteI64(m_desc.size.int64)) ||
        FAILED(hr = w.WriteU32(static_cast<std::uint32_t>(name.size()))) || FAILED(hr = w.WriteU16String(name)))
        return hr;
    // Reached only when every write succeeded, so a failed save leaves the dirty flag as it was.
    if (clearDirty)
        m_dirty = false;
    return S_OK;
}

HRESULT StdFont::Load(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    StreamReader r(stream);
    std::uint16_t version = 0, bits = 0;
    Description d;
    std::uint32_t nameLength = 0;
    HRESULT hr;
    if (FAILED(hr = r.ReadU16(version)))
        return hr;
    // The version is judged before the other fields are read, because their layout is only known
    // for this one.
    if (version != kStreamVersion)
        return STG_E_INVALIDHEADER;
    if (FAILED(hr = r.ReadU16(bits)) || FAILED(hr = r.ReadI16(d.weight)) || FAILED(hr = r.ReadI16(d.charset)) ||
        FAILED(hr = r.ReadI64(d.size.int64)) || FAILED(hr = r.ReadU32(nameLength)))
        return hr;
    // ~7u keeps the bits above the three known flags: 5 (italic and strikethrough) passes, 8 is
    // refused. The length is checked before the name is read, so an oversized count never reaches
    // the string read.
    if ((bits & ~7u) || d.weight < 0 || d.weight > kMaxWeight || d.size.int64 < 0 || nameLength > kMaxStoredName)
        return STG_E_DOCFILECORRUPT;
    if (FAILED(hr = r.ReadU16String(d.name, nameLength, kMaxStoredName)))
        return hr;
    if (d.name.find(u'\0') != std::u16string::npos)
        return STG_E_DOCFILECORRUPT;
    d.italic = bits & 1;
    d.underline = bits & 2;
    d.strikethrough = bits & 4;
    // Nothing changes until the whole description has been read and checked.
    bool changed = !(d == m_desc);
    m_desc = std::move(d);
    m_handle.reset();
    // The font now matches the stream, so it is clean even when its description changed.
    m_dirty = false;
    // DISPID_UNKNOWN tells sinks that more than one property may have changed; loading an equal
    // description stays silent.
    if (changed)
        m_notify.NotifyChanged(DISPID_UNKNOWN);
    return S_OK;
}

} // namespace

ComPtr<IFont> CreateStdFont() { return CreateStdFont(FontDesc{}); }

ComPtr<IFont> CreateStdFont(const FontDesc& desc)
{
    return ComPtr<IFont>::Attach(new StdFont(FromDesc(desc)));
}

// The default description only fills the object until Load replaces it.
ComPtr<IPersistStream> CreateStdFontForLoad()
{
    return ComPtr<IPersistStream>::Attach(new StdFont(FromDesc(FontDesc{})));
}
