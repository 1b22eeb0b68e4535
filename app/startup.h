#pragma once
// The platform's own start-up, before the application object is initialised.
#include "backend/x11/x11_desktop.h"

namespace app {

// Connects to the desktop and gives the current toolkit context what the program runs with: the
// built-in control classes, picture formats and fonts (tk::RegisterBuiltins), the desktop, and the
// program's built-in files. False (with one line on standard error) when there is no desktop to run on.
// `observe` is told the stages of the run (a test build injects faults there).
bool StartPlatform(backend::X11Desktop::StageObserver observe = {});

}  // namespace app
