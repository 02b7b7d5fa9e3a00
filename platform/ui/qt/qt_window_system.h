// Chooses the UI ports at run time: with a window system (qt_application.h says when), the
// forms, message boxes and common dialogs go to Qt windows; without one the ports stay as
// they are (headless forms, console boxes, scripted answers), so a batch run never waits.
#pragma once

namespace zm::ui::qt {

// True when the Qt ports were put in place.
bool UseWindowSystemIfAvailable();

// Puts the Qt ports in place whatever the environment says (the offscreen platform of tests
// and screenshots included). DoEvents of the message pump then runs Qt's pending events.
void UseWindowSystem();

// Runs the windows' events until no form of this thread is shown any more (a host that
// ends when the add-in's last modeless window closes).
void RunWhileFormsShown();

} // namespace zm::ui::qt
