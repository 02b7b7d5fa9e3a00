#include "platform/gdi/font_engine.h"

#include "platform/gdi/raster_back_end.h"

namespace zm::gdi {

FontEngine& FontEngine::Instance()
{
    return RasterBackEnd::Get().Fonts();
}

// Reading fontconfig's configuration is a large part of a drawing command's start-up.
#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build the load stays on the caller's thread: this toolchain's leak
// checker crashes walking the threads' storage at exit once a thread that loaded the fonts
// has ended and a module has since been unloaded.
FontEngine::Preload::Preload() { Instance(); }
#else
FontEngine::Preload::Preload() : m_thread([] { Instance(); }) {}
#endif

FontEngine::Preload::~Preload()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace zm::gdi

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps a few allocations of its configuration unreachable for the life of the
// process; they are not ours and would fail every sanitizer run that draws text. Here, not
// in the raster back end that calls fontconfig: the leak checker reads its suppressions from
// what the process loads at its start, and the back end is loaded later.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
