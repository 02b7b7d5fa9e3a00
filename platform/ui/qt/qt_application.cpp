#include "platform/ui/qt/qt_application.h"

#include <QApplication>

namespace zm::ui::qt {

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
