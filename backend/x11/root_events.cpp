/*
 * Merges every caller's events into one mask and selects the union.
 */
#include "backend/x11/root_events.h"

namespace backend {

void RootEvents::Watch(long events) {
  asked_ |= events;
  XSelectInput(display_, DefaultRootWindow(display_), asked_);
}

}  // namespace backend
