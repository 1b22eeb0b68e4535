#pragma once
// The platform's own start-up, before the application object is initialised, and what the program
// says when it ends in failure. One pair of definitions per desktop: startup.cpp (X11),
// win32/startup.cpp (Windows); both end the same way, in app/hand_over.h.
#include <string>

#include "toolkit/app/application.h"

namespace app {

// Connects to the desktop and gives the current toolkit context what the program runs with: the
// built-in control classes, picture formats and fonts (tk::RegisterBuiltins), the desktop, and the
// program's built-in files. False (with the cause said once, as SayFailure says it) when there is no
// desktop to run on. `observe` is told the stages of the run (a test build injects faults there).
bool StartPlatform(tk::RunStageObserver observe = {});

// Says why the program cannot go on, where the pupil's desktop shows it: one line on standard error
// on X11, a message box on Windows (whose programs have no console to write to).
void SayFailure(const std::string& what);

}  // namespace app
