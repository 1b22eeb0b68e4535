#pragma once
// The platform's own start-up, before the application object is initialised.

namespace app {

// Connects to the desktop and gives the current toolkit context what the program runs with: the
// built-in control classes, picture formats and fonts (tk::RegisterBuiltins), the desktop, and the
// program's built-in files. False (with one line on standard error) when there is no desktop to run on.
bool StartPlatform();

}  // namespace app
