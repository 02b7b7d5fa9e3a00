// For a program linked with the platform's parts: the back end is linked in, not loaded.
#include "platform/gdi/raster_back_end.h"

namespace zm::gdi {

RasterBackEnd& RasterBackEnd::Get()
{
    static RasterBackEnd* backEnd = ZmRasterBackEnd();
    return *backEnd;
}

} // namespace zm::gdi
