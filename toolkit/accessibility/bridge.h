#pragma once
// The meeting point of the program and a protocol bridge loaded as a module: what the desktop offers
// the bridge (Host), and what the bridge offers back (Bridge). Header only, for the same reason as
// accessible.h. A bridge runs on the event loop's thread and never blocks: the loop waits on its
// descriptors together with the display's and calls Dispatch when one is ready.
#include <poll.h>

#include "toolkit/accessibility/accessible.h"

namespace tk::a11y {

// Raised whenever these interfaces change, so that a module from another build is refused.
inline constexpr int kBridgeVersion = 1;

class Host {
 public:
  virtual ~Host() = default;
  // The application, root of the tree.
  virtual Node& Root() = 0;
  // Where the client area of the window holding `node` lies on the screen.
  virtual Point ClientOriginOnScreen(const Node& node) = 0;
};

class Bridge : public Observer {
 public:
  // Fills up to `capacity` descriptors to wait on, with the events wanted; returns how many.
  virtual int PollFds(pollfd* fds, int capacity) = 0;
  // Reads and answers whatever has arrived; never blocks.
  virtual void Dispatch() = 0;
  // Called before the loop blocks: tells listeners what changed since the last call.
  virtual void Flush() = 0;
};

// The one function a bridge module exports, looked up by this name. `address` is the accessibility
// bus's address when the display published one, else null (the session bus is asked). Null when the
// module cannot serve this version.
extern "C" {
using OpenBridgeFunction = Bridge* (*)(int version, Host* host, const char* address);
}
inline constexpr char kOpenBridgeSymbol[] = "quiz_open_accessibility_bridge";

}  // namespace tk::a11y
