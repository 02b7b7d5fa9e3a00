// Surfaces over rasters of 24-bit colour: anti-aliased strokes and glyphs, clip from the
// Region's rectangles. The raster back end draws them.
#pragma once

#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/surface.h"

namespace zm::gdi {

class RasterSurface;

// A raster of width x height pixels filled black (a fresh bitmap) at dpi logical pixels per
// inch. nullptr when a side is not positive, the raster would exceed Bitmap's limits, or the
// raster back end cannot be loaded.
std::unique_ptr<RasterSurface> CreateRasterSurface(int width, int height,
                                                   DeviceTechnology technology = DeviceTechnology::Memory,
                                                   int dpi = 96);

// The device of a raster surface: a Device whose pixels can be read.
class RasterDevice : public Device {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual ColorRef GetPixel(int x, int y) const = 0;
    virtual Bitmap ToBitmap() const = 0;
};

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
    explicit RasterSurface(std::unique_ptr<RasterDevice> device);
    const RasterDevice& Raster() const;
};

// The resolution of the screen: a raster display at 96 dpi.
constexpr int kDisplayLogPixels = 96;

// The screen's surface, for measuring and as a metafile's reference device: a raster display
// at kDisplayLogPixels.
std::unique_ptr<RasterSurface> CreateDisplaySurface();

} // namespace zm::gdi
