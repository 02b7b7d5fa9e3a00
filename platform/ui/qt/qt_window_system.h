// The Qt versions of the UI ports: the forms, message boxes and common dialogs go to Qt
// windows. A host loads this library only when there is a window system
// (platform/ui/window_system.h), through the C entry points below.
#pragma once

namespace zm::ui::qt {

// Puts the Qt ports in place whatever the environment says (the offscreen platform of tests
// and screenshots included). DoEvents of the message pump then runs Qt's pending events.
void UseWindowSystem();

// Runs the windows' events until no form of this thread is shown any more (a host that
// ends when the add-in's last modeless window closes).
void RunWhileFormsShown();

} // namespace zm::ui::qt

extern "C" {
void ZmQtUseWindowSystem();
void ZmQtRunWhileFormsShown();
}
