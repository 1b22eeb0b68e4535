#pragma once
// The density and work area a window is laid out for, from the monitor it is on (or, before there is
// a window, the monitor at the point where it will go). Per-monitor densities come from functions
// that Windows 8.1 and 10 added; they are looked up when the program runs, so that it still starts on
// Windows 7, which has one density for every monitor.
#include <windows.h>

#include "toolkit/base/placement.h"

namespace backend {

// Asks Windows for each monitor's own density (else the system's): the program scales itself, and
// Windows must not stretch its pixels.
void BecomeDpiAware();

// The monitor's work area and density at `point` on the screen, before any window exists.
tk::ScreenInfo ScreenAt(tk::Point point);
// The same for the monitor the window is on.
tk::ScreenInfo ScreenOf(HWND window);

}  // namespace backend
