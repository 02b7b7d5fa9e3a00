// Device-independent bitmaps from untrusted bytes (a bitmap file's body, an icon entry, a
// metafile record's bitmap): every depth, colour tables, bit fields and run-length packing.
// Nothing is read outside the bytes and no raster is made for a size not checked first.
#pragma once

#include "platform/com/com_result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace zm::gdi {

// The colours, and which pixels are opaque (top-down, row-major, 1 byte a pixel; empty when
// every pixel is).
struct DibImage {
    Bitmap bitmap;
    std::vector<std::uint8_t> mask;
};

// bytes start with the information header; the pixels start at pixelOffset (0: right after
// the colour table). With iconMask the height counts the colours and the AND mask stacked.
// A side above maxSide is refused. CTL_E_INVALIDPICTURE, with the reason, for no bitmap.
ComResult DecodeDib(std::span<const std::uint8_t> bytes, std::size_t pixelOffset, bool iconMask, int maxSide,
                    DibImage& out);

// A black raster of width x height for a decoder to fill; CTL_E_INVALIDPICTURE with the reason
// when a side is not positive or above maxSide, or the raster would be too large.
ComResult MakeDibRaster(int width, int height, int maxSide, DibImage& out);

// Leaves out the mask when every pixel is opaque.
void DropFullMask(DibImage& image);

} // namespace zm::gdi
