#include "platform/ui/qt/qt_application.h"

#include <QApplication>

#include <cstdlib>
#include <string_view>

namespace zm::ui::qt {

namespace {

bool Set(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

bool WindowSystemAvailable()
{
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
        std::string_view p(platform);
        return !p.starts_with("offscreen") && !p.starts_with("minimal");
    }
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

bool EnsureApplication()
{
    if (QApplication::instance())
        return true;
    // Qt keeps argc and argv for the life of the application.
    static int argc = 1;
    static char name[] = "perlinde";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return QApplication::instance() != nullptr;
}

} // namespace zm::ui::qt
