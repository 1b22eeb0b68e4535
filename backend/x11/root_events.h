#pragma once
// The root window's events this program asks for. XSelectInput sets a client's whole event mask on a
// window, and several parts of the backend watch the root (the settings manager's arrival, the
// accessibility bus's address), so each adds its events to those already asked for.
#include <X11/Xlib.h>

namespace backend {

// No round trip: the mask asked for so far is kept with the display (Xlib's context table, which
// XCloseDisplay empties), so nothing is read back from the server.
void WatchRootEvents(Display* display, long events);

}  // namespace backend
