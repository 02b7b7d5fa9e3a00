// For a command that draws: the raster back end's catalog of the installed fonts, loaded on a
// thread of its own from the program's start. When the kept catalog is stale, reading
// fontconfig's configuration takes longer than loading the commands' module and starting the
// host together, and the add-in's connection lists the fonts, so a load that began with the
// host made the connection wait.
// The back end is the module the platform's library loads later (one module, one catalog:
// the platform's first font lookup waits for this load); one that cannot be loaded is left to
// the platform to report. The end of the object waits for the thread.
#pragma once

#include <thread>

namespace zm::host::commands {

class FontCatalogPreload {
public:
    FontCatalogPreload();
    ~FontCatalogPreload();
    FontCatalogPreload(const FontCatalogPreload&) = delete;
    FontCatalogPreload& operator=(const FontCatalogPreload&) = delete;

private:
    std::thread m_thread;
};

} // namespace zm::host::commands
