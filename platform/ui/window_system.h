// Whether the UI goes to windows, chosen at run time. The Qt view (libzmqt.so) is loaded
// only when there is a window system to show it on, so a batch run never loads Qt.
#pragma once

#include "platform/com/com_result.h"

namespace zm::ui {

// Whether windows can be shown to a user: a display server is named (DISPLAY,
// WAYLAND_DISPLAY) or QT_QPA_PLATFORM names a platform that draws on one. The offscreen and
// minimal platforms draw for no one: there a modal dialog would wait forever.
bool WindowSystemAvailable();

// With a window system, loads the Qt view and puts its ports in place (used is then true);
// without one nothing is loaded and the ports stay as they are. Fails, saying why, when the
// view cannot be loaded; the ports then stay as they are too.
ComResult UseWindowSystemIfAvailable(bool& used);

// Runs the windows' events until no form of this thread is shown any more; returns at once
// when the Qt view was never loaded.
void RunWhileFormsShown();

} // namespace zm::ui
