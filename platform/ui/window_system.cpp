#include "platform/ui/window_system.h"

#include "platform/com/module_file.h"
#include "platform/system/shared_library.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace zm::ui {

namespace {

bool Set(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

// The view is installed beside this library (lib/), as the build lays it out. A path of its
// own, not a search path: under a sanitizer dlopen does not see the program's search path.
std::string ViewFile()
{
    return ModuleFile::Beside(reinterpret_cast<const void*>(&ViewFile), "libzmqt.so");
}

using Entry = void (*)();

ComResult ViewEntry(const char* name, Entry& entry)
{
    void* address = nullptr;
    const ComResult r = zm::system::LibrarySymbol(ViewFile(), name, address);
    entry = reinterpret_cast<Entry>(address);
    return r;
}

// Set once the view's ports are in place.
Entry g_runWhileFormsShown = nullptr;

} // namespace

bool WindowSystemAvailable()
{
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
        std::string_view p(platform);
        return !p.starts_with("offscreen") && !p.starts_with("minimal");
    }
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

ComResult UseWindowSystemIfAvailable(bool& used)
{
    used = false;
    if (!WindowSystemAvailable())
        return ComResult::Ok();
    Entry use = nullptr, run = nullptr;
    ComResult r = ViewEntry("ZmQtUseWindowSystem", use);
    if (r.Succeeded())
        r = ViewEntry("ZmQtRunWhileFormsShown", run);
    if (r.Failed())
        return ComResult::Fail(r.hr, u"Windows cannot be shown: " + r.description);
    use();
    g_runWhileFormsShown = run;
    used = true;
    return ComResult::Ok();
}

void RunWhileFormsShown()
{
    if (g_runWhileFormsShown)
        g_runWhileFormsShown();
}

} // namespace zm::ui
