#include "host/perlinde/font_catalog_preload.h"

#include "platform/gdi/raster_back_end.h"
#include "platform/system/shared_library.h"

namespace zm::host::commands {

FontCatalogPreload::FontCatalogPreload()
{
#if !defined(__SANITIZE_ADDRESS__)
    // In the sanitizer build the platform loads the fonts on its caller's thread (see
    // FontEngine::Preload); so does this program then.
    m_thread = std::thread([] {
        void* entry = nullptr;
        if (zm::system::LibrarySymbol("../lib/libzmraster.so", "ZmRasterBackEnd", entry).Succeeded())
            reinterpret_cast<zm::gdi::RasterBackEnd* (*)()>(entry)()->Fonts();
    });
#endif
}

FontCatalogPreload::~FontCatalogPreload()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace zm::host::commands
