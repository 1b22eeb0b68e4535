#include "backend/x11/root_events.h"

namespace backend {

void WatchRootEvents(Display* display, long events) {
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  long asked = XGetWindowAttributes(display, root, &attributes) ? attributes.your_event_mask : 0;
  XSelectInput(display, root, asked | events);
}

}  // namespace backend
