// The standard picture object (StdPicture): a bitmap (BMP, PNG, JPEG, GIF), an icon (ICO) or
// a metafile (EMF, or the older WMF), loaded from a file or from bytes as LoadPicture does; its size
// in HIMETRIC; Render into a drawing surface; persistence into a stream (the original file
// bytes are kept, so a saved picture is the file it was loaded from). Reached through
// IPicture and IPictureDisp (by DISPID: Handle 0, hPal 2, Type 3, Width 4, Height 5).
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_result.h"
#include "platform/com/unknown.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/surface.h"
#include "platform/ole/stream.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// {0BE35204-8F91-11CE-9DE3-00AA004BB851}
constexpr CLSID CLSID_StdPicture = MakeGuid(0x0BE35204, 0x8F91, 0x11CE,
                                            {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51});
// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
constexpr IID IID_IPicture = MakeGuid(0x7BF80980, 0xBF32, 0x101A,
                                      {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB});
// {7BF80981-BF32-101A-8BBB-00AA00300CAB}
constexpr IID IID_IPictureDisp = MakeGuid(0x7BF80981, 0xBF32, 0x101A,
                                          {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB});

using OLE_XPOS_HIMETRIC = std::int32_t;
using OLE_YPOS_HIMETRIC = std::int32_t;
using OLE_XSIZE_HIMETRIC = std::int32_t;
using OLE_YSIZE_HIMETRIC = std::int32_t;

// Picture kinds (get_Type).
constexpr std::int16_t PICTYPE_UNINITIALIZED = -1;
constexpr std::int16_t PICTYPE_NONE = 0;
constexpr std::int16_t PICTYPE_BITMAP = 1;
constexpr std::int16_t PICTYPE_METAFILE = 2;
constexpr std::int16_t PICTYPE_ICON = 3;
constexpr std::int16_t PICTYPE_ENHMETAFILE = 4;

// get_Attributes bits.
constexpr std::uint32_t PICTURE_SCALABLE = 0x1;
constexpr std::uint32_t PICTURE_TRANSPARENT = 0x2;

constexpr DISPID DISPID_PICT_HANDLE = 0;
constexpr DISPID DISPID_PICT_HPAL = 2;
constexpr DISPID DISPID_PICT_TYPE = 3;
constexpr DISPID DISPID_PICT_WIDTH = 4;
constexpr DISPID DISPID_PICT_HEIGHT = 5;

// Largest raster picture accepted, per side (pixels); larger images are refused as invalid.
constexpr int kMaxPictureDimension = 8192;

class IPicture : public IUnknown {
public:
    static constexpr IID iid = IID_IPicture;
    virtual HRESULT get_Type(std::int16_t* type) = 0;
    // Size in HIMETRIC: pixels × 2540 / 96 for rasters and icons (rounded), the frame for
    // metafiles. 0 for an empty picture.
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the source rectangle of the picture into the destination {x, y, x + cx, y + cy}
    // of the surface. The source is in HIMETRIC with y counted upwards from the picture's
    // bottom: (0, height, width, -height) is the whole picture upright, a positive cySrc
    // draws it upside down; negative cx or cy mirror the destination. A metafile picture
    // always plays whole and upright into the destination rectangle. bounds is accepted and
    // unused. Transparent pixels (icon masks, transparent GIF and PNG pixels below half
    // opacity) leave the surface as it is. An empty picture draws nothing (S_OK); a zero
    // source size is E_INVALIDARG.
    virtual HRESULT Render(zm::gdi::Surface* surface, std::int32_t x, std::int32_t y, std::int32_t cx,
                           std::int32_t cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                           OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                           const zm::gdi::Rect* bounds) = 0;
    // Writes the picture's file bytes (the original file) to the stream; *size the count.
    virtual HRESULT SaveAsFile(IStream* stream, bool saveMemCopy, std::int32_t* size) = 0;
    virtual HRESULT get_Attributes(std::uint32_t* attributes) = 0;

protected:
    ~IPicture() = default;
};

class IPictureDisp : public IDispatch {
public:
    static constexpr IID iid = IID_IPictureDisp;

protected:
    ~IPictureDisp() = default;
};

// A picture from file bytes; the format is told by the bytes, not by a name. CTL_E_INVALIDPICTURE
// for bytes that are no picture of a known format, a damaged one, or one larger than
// kMaxPictureDimension on a side; the description says what was wrong.
ComResult LoadPictureFromBytes(std::span<const std::uint8_t> bytes, ComPtr<IPicture>& picture);

// A picture from a file (UTF-16 path), for the control side: CTL_E_FILENOTFOUND when the file is
// missing, CTL_E_PERMISSIONDENIED when it cannot be read, else as LoadPictureFromBytes.
ComResult LoadPictureFile(std::u16string_view path, ComPtr<IPicture>& picture);

// The automation runtime's LoadPicture for the add-in side: an empty path gives an empty
// picture (PICTYPE_NONE); failures raise ComError with the codes above and a description
// naming the file.
ComPtr<IPictureDisp> LoadPicture(const std::u16string& path);

// An empty picture (what LoadPicture("") gives).
ComPtr<IPicture> CreateEmptyPicture();
