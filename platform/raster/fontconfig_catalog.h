// The installed fonts as fontconfig lists them and their faces as FreeType opens them: the
// raster back end's font engine, loaded on the first call.
#pragma once

#include "platform/gdi/font_engine.h"

namespace zm::gdi::raster {

FontEngine& FontconfigFonts();

} // namespace zm::gdi::raster
