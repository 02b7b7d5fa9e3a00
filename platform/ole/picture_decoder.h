// Decoders of the picture file formats StdPicture loads. Each takes untrusted bytes and gives
// either a decoded picture or the reason it is none; no decoder reads outside the bytes or
// allocates for a size it has not checked against kMaxPictureDimension.
#pragma once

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

// Each decoder returns false and sets why when the bytes are no picture of its format.
bool DecodeBmp(std::span<const std::uint8_t> bytes, DecodedRaster& out, std::u16string& why);
// A device-independent bitmap without its file header (what an icon entry holds): height is
// the picture's own height, and with iconMask the AND mask follows the colours.
bool DecodeDib(std::span<const std::uint8_t> bytes, bool iconMask, DecodedRaster& out, std::u16string& why);
bool DecodePng(std::span<const std::uint8_t> bytes, DecodedRaster& out, std::u16string& why);
bool DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedRaster& out, std::u16string& why);
bool DecodeGif(std::span<const std::uint8_t> bytes, DecodedRaster& out, std::u16string& why);
bool DecodeIco(std::span<const std::uint8_t> bytes, DecodedRaster& out, std::u16string& why);

// Tells the format by its signature and decodes it.
bool DecodePicture(std::span<const std::uint8_t> bytes, DecodedPicture& out, std::u16string& why);

// A raster of width × height checked against the limits; false with why when it is too large.
bool MakeRaster(int width, int height, DecodedRaster& out, std::u16string& why);
// DropFullMask (zm::gdi) leaves out the mask when every pixel is opaque.
