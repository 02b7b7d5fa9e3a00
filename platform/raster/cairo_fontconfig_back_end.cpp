// The module's entry: rasters drawn by cairo, fonts found by fontconfig and opened by FreeType.
#include "platform/gdi/raster_back_end.h"

#include "platform/raster/cairo_device.h"
#include "platform/raster/fontconfig_catalog.h"

namespace zm::gdi::raster {

namespace {

class CairoFontconfigBackEnd final : public RasterBackEnd {
public:
    FontEngine& Fonts() override { return FontconfigFonts(); }
    std::unique_ptr<RasterDevice> CreateDevice(int width, int height, DeviceTechnology technology, int dpi) override
    {
        return CreateCairoDevice(width, height, technology, dpi);
    }
};

} // namespace

} // namespace zm::gdi::raster

extern "C" zm::gdi::RasterBackEnd* ZmRasterBackEnd()
{
    static zm::gdi::raster::CairoFontconfigBackEnd backEnd;
    return &backEnd;
}
