// The one Qt application of the process, made on first need (the host may have made it).
#pragma once

namespace zm::ui::qt {

// Whether windows can be shown to a user: a display server is named (DISPLAY,
// WAYLAND_DISPLAY) or QT_QPA_PLATFORM names a platform that draws on one. The offscreen and
// minimal platforms draw for no one: there a modal dialog would wait forever.
bool WindowSystemAvailable();

// Makes the application when there is none yet; false when Qt cannot start.
bool EnsureApplication();

} // namespace zm::ui::qt
