// Fuzzes picture decoding from file bytes (every format LoadPicture knows) and the playback
// of what decoded into a small surface.
#include "platform/gdi/raster_surface.h"
#include "platform/ole/std_picture.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ComPtr<IPicture> picture;
    if (const ComResult r = LoadPictureFromBytes(std::span<const std::uint8_t>(data, size), picture); r.Failed()) {
        if (r.description.empty()) std::abort();
        return 0;
    }
    if (!picture) std::abort();
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    const std::unique_ptr<zm::gdi::RasterSurface> surface = zm::gdi::CreateRasterSurface(48, 32);
    if (width != 0 && height != 0) {
        picture->Render(surface.get(), 0, 0, 48, 32, 0, height, width, -height, nullptr);
        picture->Render(surface.get(), 40, 30, -40, -30, 0, 0, width, height, nullptr);
    }
    return 0;
}
