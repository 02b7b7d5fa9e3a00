/*
 * Makes surfaces over in-memory rasters and reads their pixels back. Size, technology and
 * resolution are checked before the back end is asked for a device, so refused arguments do not
 * load its module. The readers reach the pixels through Raster(), from the device the base Surface
 * owns.
 */
#include "platform/gdi/raster_surface.h"

#include "platform/gdi/raster_back_end.h"

namespace zm::gdi {

RasterSurface::RasterSurface(std::unique_ptr<RasterDevice> device) : Surface(std::move(device)) {}

const RasterDevice& RasterSurface::Raster() const
{
    // Unchecked cast: it relies on the constructor accepting nothing but a RasterDevice to hand to
    // the base.
    return static_cast<const RasterDevice&>(GetDevice());
}

int RasterSurface::Width() const { return Raster().Width(); }
int RasterSurface::Height() const { return Raster().Height(); }
ColorRef RasterSurface::GetPixel(int x, int y) const { return Raster().GetPixel(x, y); }
Bitmap RasterSurface::ToBitmap() const { return Raster().ToBitmap(); }

std::unique_ptr<RasterSurface> CreateRasterSurface(int width, int height, DeviceTechnology technology, int dpi)
{
    if (width <= 0 || height <= 0 || width > Bitmap::kMaxDimension || height > Bitmap::kMaxDimension)
        return nullptr;
    // Widened to size_t before multiplying, so the product is not computed in int.
    if (std::size_t(width) * std::size_t(height) * 4 > Bitmap::kMaxBytes * 2)
        return nullptr;
    if (dpi <= 0 || dpi > 9600 || technology == DeviceTechnology::Metafile)
        return nullptr;
    std::unique_ptr<RasterDevice> device = RasterBackEnd::Get().CreateDevice(width, height, technology, dpi);
    if (!device)
        return nullptr;
    return std::unique_ptr<RasterSurface>(new RasterSurface(std::move(device)));
}

std::unique_ptr<RasterSurface> CreateDisplaySurface()
{
    return CreateRasterSurface(1, 1, DeviceTechnology::RasterDisplay, kDisplayLogPixels);
}

} // namespace zm::gdi
