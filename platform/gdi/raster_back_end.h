// What drawing into memory needs beyond the platform's own code: the installed fonts and
// their faces (fontconfig, FreeType) and raster devices (cairo). A module of its own,
// libzmraster.so beside the platform's library, loaded on the first font lookup or raster:
// a program that draws nothing never loads those libraries. A program linked with the
// platform's parts has it linked in.
#pragma once

#include "platform/gdi/device.h"

#include <memory>

namespace zm::gdi {

class FontEngine;
class RasterDevice;

class RasterBackEnd {
public:
    // Loaded on the first call. When the module cannot be loaded, says why on stderr once and
    // answers a back end without fonts whose rasters cannot be made.
    static RasterBackEnd& Get();

    virtual FontEngine& Fonts() = 0;
    // A raster of a valid size (CreateRasterSurface checks it), or nullptr.
    virtual std::unique_ptr<RasterDevice> CreateDevice(int width, int height, DeviceTechnology technology, int dpi) = 0;

protected:
    ~RasterBackEnd() = default;
};

} // namespace zm::gdi

// The module's entry.
extern "C" zm::gdi::RasterBackEnd* ZmRasterBackEnd();
