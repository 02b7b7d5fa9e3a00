// The standard font object (StdFont): name, size in points as currency (1/10000 pt), bold tied
// to the weight (put Bold sets 700 or 400; a weight above 550 reads as bold), italic,
// underline, strikethrough, weight and character set; clones; a font handle for the drawing
// layer; persistence into a stream. Reached through IFont (C++ calls) and IFontDisp (by
// DISPID: Name 0, Size 2, Bold 3, Italic 4, Underline 5, Strikethrough 6, Weight 7, Charset 8).
// The object also offers IPersistStream, and IConnectionPointContainer with a connection point
// for IPropertyNotifySink: holders hear of every change (OnChanged with the DISPID).
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/gdi/font.h"

#include <cstdint>

// {0BE35203-8F91-11CE-9DE3-00AA004BB851}
constexpr CLSID CLSID_StdFont = MakeGuid(0x0BE35203, 0x8F91, 0x11CE,
                                         {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51});
// {BEF6E002-A874-101A-8BBA-00AA00300CAB}
constexpr IID IID_IFont = MakeGuid(0xBEF6E002, 0xA874, 0x101A,
                                   {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB});
// {BEF6E003-A874-101A-8BBA-00AA00300CAB}
constexpr IID IID_IFontDisp = MakeGuid(0xBEF6E003, 0xA874, 0x101A,
                                       {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB});

constexpr DISPID DISPID_FONT_NAME = 0;
constexpr DISPID DISPID_FONT_SIZE = 2;
constexpr DISPID DISPID_FONT_BOLD = 3;
constexpr DISPID DISPID_FONT_ITALIC = 4;
constexpr DISPID DISPID_FONT_UNDER = 5;
constexpr DISPID DISPID_FONT_STRIKE = 6;
constexpr DISPID DISPID_FONT_WEIGHT = 7;
constexpr DISPID DISPID_FONT_CHARSET = 8;

class IFont : public IUnknown {
public:
    static constexpr IID iid = IID_IFont;
    virtual HRESULT get_Name(BSTR* name) = 0;
    // Stores the name up to its first NUL. A font may have no name (""): its handle then takes
    // the drawing layer's default face.
    virtual HRESULT put_Name(const BSTR& name) = 0;
    virtual HRESULT get_Size(CY* size) = 0;
    // A negative size is CTL_E_INVALIDPROPERTYVALUE.
    virtual HRESULT put_Size(CY size) = 0;
    virtual HRESULT get_Bold(bool* bold) = 0;
    virtual HRESULT put_Bold(bool bold) = 0;
    virtual HRESULT get_Italic(bool* italic) = 0;
    virtual HRESULT put_Italic(bool italic) = 0;
    virtual HRESULT get_Underline(bool* underline) = 0;
    virtual HRESULT put_Underline(bool underline) = 0;
    virtual HRESULT get_Strikethrough(bool* strikethrough) = 0;
    virtual HRESULT put_Strikethrough(bool strikethrough) = 0;
    virtual HRESULT get_Weight(std::int16_t* weight) = 0;
    // Weights outside 0 .. 1000 are CTL_E_INVALIDPROPERTYVALUE.
    virtual HRESULT put_Weight(std::int16_t weight) = 0;
    virtual HRESULT get_Charset(std::int16_t* charset) = 0;
    virtual HRESULT put_Charset(std::int16_t charset) = 0;
    // The font object's own font handle: the font created for its description at the height
    // that the ratio below gives (by default the screen's 96 logical pixels per inch). The
    // handle stays valid while the caller holds it, whatever the font object does later.
    virtual HRESULT get_hFont(zm::gdi::FontHandle* font) = 0;
    // A new, independent font object with the same description.
    virtual HRESULT Clone(IFont** clone) = 0;
    // S_OK when other has the same name, size, weight, italic, underline, strikethrough and
    // character set; S_FALSE when not.
    virtual HRESULT IsEqual(IFont* other) = 0;
    // Height mapping of get_hFont: cyLogical logical units for every cyHimetric HIMETRIC;
    // SetRatio(dpi, 2540) sizes the handle for a surface of dpi logical pixels per inch.
    // Either value not positive is E_INVALIDARG.
    virtual HRESULT SetRatio(std::int32_t cyLogical, std::int32_t cyHimetric) = 0;

protected:
    ~IFont() = default;
};

// The dispatch face of the same object (properties by the DISPIDs above).
class IFontDisp : public IDispatch {
public:
    static constexpr IID iid = IID_IFontDisp;

protected:
    ~IFontDisp() = default;
};

// What a new font is made of (FONTDESC).
struct FontDesc {
    std::u16string name = u"ＭＳ Ｐゴシック";
    CY size{90000};                    // 9 points
    std::int16_t weight = 400;
    std::int16_t charset = 128;        // Shift-JIS
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

// New standard font objects (OleCreateFontIndirect); never null. The defaults of a fresh
// StdFont are those of FontDesc{}.
ComPtr<IFont> CreateStdFont();
ComPtr<IFont> CreateStdFont(const FontDesc& desc);
