// The raster back end: a surface over a cairo image of 24-bit colour, anti-aliased strokes and
// glyphs, clip from the Region's rectangles.
#pragma once

#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/surface.h"

namespace zm::gdi {

class RasterSurface;

// A raster of width x height pixels filled black (a fresh bitmap) at dpi logical pixels per
// inch. nullptr when a side is not positive or the raster would exceed Bitmap's limits.
std::unique_ptr<RasterSurface> CreateRasterSurface(int width, int height,
                                                   DeviceTechnology technology = DeviceTechnology::Memory,
                                                   int dpi = 96);

// A surface over a raster, whose pixels can be read.
class RasterSurface : public Surface {
public:
    int Width() const;
    int Height() const;
    // (x, y) from the top-left; kInvalidColor outside.
    ColorRef GetPixel(int x, int y) const;
    // The pixels as a bottom-up B G R bitmap (what a BMP file stores).
    Bitmap ToBitmap() const;

private:
    friend std::unique_ptr<RasterSurface> CreateRasterSurface(int width, int height, DeviceTechnology technology, int dpi);
    explicit RasterSurface(std::unique_ptr<Device> device);
};

// The screen's surface, for measuring and as a metafile's reference device: a raster display
// at 96 dpi.
std::unique_ptr<RasterSurface> CreateDisplaySurface();

} // namespace zm::gdi
