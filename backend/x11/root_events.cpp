/*
 * Merges each caller's events into a mask kept in Xlib's context table and selects the union.
 */
#include "backend/x11/root_events.h"

#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <cstdint>

namespace backend {

void WatchRootEvents(Display* display, long events) {
  static const XContext kAsked = XUniqueContext();
  Window root = DefaultRootWindow(display);
  XPointer kept = nullptr;
  // The pointer slot holds the mask itself, not an address; 0 when nothing was saved.
  intptr_t asked = XFindContext(display, root, kAsked, &kept) == XCSUCCESS ? reinterpret_cast<intptr_t>(kept) : 0;
  asked |= events;
  XSaveContext(display, root, kAsked, reinterpret_cast<XPointer>(asked));
  XSelectInput(display, root, asked);
}

}  // namespace backend
