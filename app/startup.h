#pragma once
// The platform's own start-up, before the application object is initialised.

namespace app {

// Connects to the desktop, gives the application its desktop and the program's built-in files, and
// registers the picture formats the window description may use. False (with one line on standard
// error) when there is no desktop to run on.
bool StartPlatform();

}  // namespace app
