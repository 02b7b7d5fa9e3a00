// Decoders of the picture file formats StdPicture loads. Each takes untrusted bytes and gives
// either a decoded picture or CTL_E_INVALIDPICTURE with a description of what is wrong; no
// decoder reads outside the bytes or allocates for a size it has not checked against
// kMaxPictureDimension.
#pragma once

#include "platform/com/com_result.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/metafile.h"
#include "platform/ole/std_picture.h"
#include "platform/ole/windows_metafile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A raster picture: the colours and which pixels are opaque.
using DecodedRaster = zm::gdi::DibImage;

struct DecodedPicture {
    std::int16_t type = PICTYPE_NONE;
    DecodedRaster raster;                       // bitmaps and icons
    std::optional<zm::gdi::Metafile> metafile;  // enhanced metafiles
    std::optional<WindowsMetafile> windowsMetafile;
};

// The failure of a decoder: CTL_E_INVALIDPICTURE saying why.
ComResult InvalidPicture(std::u16string description);

// Each decoder fails when the bytes are no picture of its format.
ComResult DecodeBmp(std::span<const std::uint8_t> bytes, DecodedRaster& out);
// A device-independent bitmap without its file header (what an icon entry holds): height is
// the picture's own height, and with iconMask the AND mask follows the colours.
ComResult DecodeDib(std::span<const std::uint8_t> bytes, bool iconMask, DecodedRaster& out);
ComResult DecodePng(std::span<const std::uint8_t> bytes, DecodedRaster& out);
ComResult DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedRaster& out);
ComResult DecodeGif(std::span<const std::uint8_t> bytes, DecodedRaster& out);
ComResult DecodeIco(std::span<const std::uint8_t> bytes, DecodedRaster& out);

// Tells the format by its signature and decodes it.
ComResult DecodePicture(std::span<const std::uint8_t> bytes, DecodedPicture& out);

// A raster of width × height checked against the limits; it fails when that is too large.
ComResult MakeRaster(int width, int height, DecodedRaster& out);
// DropFullMask (zm::gdi) leaves out the mask when every pixel is opaque.
