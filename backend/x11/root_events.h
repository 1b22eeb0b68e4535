#pragma once
// The root window's events this program asks for. XSelectInput sets a client's whole event mask on a
// window, and several parts of the backend watch the root (the settings manager's arrival, the
// screen's size and work area, the accessibility bus's address), so each adds its events to those
// already asked for. One per display, kept by the desktop that opened it.
#include <X11/Xlib.h>

namespace backend {

class RootEvents {
 public:
  explicit RootEvents(Display* display) : display_(display) {}
  RootEvents(const RootEvents&) = delete;
  RootEvents& operator=(const RootEvents&) = delete;

  // Adds `events` to those asked for; no round trip: the mask is kept here, never read back.
  void Watch(long events);

 private:
  Display* display_;
  long asked_ = NoEventMask;
};

}  // namespace backend
