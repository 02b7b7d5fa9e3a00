// The raster back end's device: a cairo image of 24-bit colour, anti-aliased strokes and
// glyphs, clip from the Region's rectangles.
#pragma once

#include "platform/gdi/raster_surface.h"

#include <memory>

namespace zm::gdi::raster {

// nullptr when cairo cannot make the image.
std::unique_ptr<RasterDevice> CreateCairoDevice(int width, int height, DeviceTechnology technology, int dpi);

} // namespace zm::gdi::raster
