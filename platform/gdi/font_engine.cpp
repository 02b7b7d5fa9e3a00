#include "platform/gdi/font_engine.h"

#include "platform/gdi/raster_back_end.h"

namespace zm::gdi {

FontEngine& FontEngine::Instance()
{
    return RasterBackEnd::Get().Fonts();
}

// Reading fontconfig's configuration is a large part of a drawing command's start-up.
FontEngine::Preload::Preload() : m_thread([] { Instance(); }) {}

FontEngine::Preload::~Preload()
{
    m_thread.join();
}

} // namespace zm::gdi
