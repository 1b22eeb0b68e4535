#pragma once
// The meeting point of the program and a protocol bridge loaded as a module: what the desktop offers
// the bridge (Host), and what the bridge offers back (Bridge). Header only, for the same reason as
// accessible.h. A bridge runs on the event loop's thread and never blocks: the loop waits on its
// descriptors together with the display's, no longer than its Timeout, and calls Dispatch when one is
// ready or the time has come.
#include <poll.h>

#include "toolkit/accessibility/accessible.h"
#include "toolkit/base/input.h"

namespace tk::a11y {

// Raised whenever these interfaces change, so that a module from another build is refused.
inline constexpr int kBridgeVersion = 5;

class Host {
 public:
  virtual ~Host() = default;
  // The application, root of the tree.
  virtual Node& Root() = 0;
  // Where the client area of the window holding `node` lies on the screen.
  virtual Point ClientOriginOnScreen(const Node& node) = 0;
  // A key the bridge took (Bridge::TakeKey) that no reader consumed: it acts now, in its turn.
  virtual void KeyUnclaimed(const KeyInput& key) = 0;
};

class Bridge : public Observer {
 public:
  // Fills up to `capacity` descriptors to wait on, with the events wanted; returns how many.
  virtual int PollFds(pollfd* fds, int capacity) = 0;
  // Reads and answers whatever has arrived; never blocks. It handles a bounded number of messages, so
  // that a flood cannot starve the display.
  virtual void Dispatch() = 0;
  // Messages already read wait to be handled, or a wait has ended: the loop takes another turn
  // without blocking.
  virtual bool Pending() = 0;
  // Milliseconds until the bridge must have its turn even if nothing arrives (a call's answer given up
  // on); -1: none.
  virtual int Timeout() = 0;
  // Takes a key, pressed or released, before the window acts on it, to send it to the readers that
  // listen for keys; it comes back through Host::KeyUnclaimed unless a reader consumed it. False, with
  // nothing done, while none listens: the key acts at once.
  virtual bool TakeKey(const KeyInput& key) = 0;
  // Called before the loop blocks: tells listeners what changed since the last call.
  virtual void Flush() = 0;
  // The accessibility bus's address as the display publishes it: once right after the bridge is opened
  // (the bridge looks for its bus from then on), and whenever it changes; empty when none is published.
  virtual void BusPublished(const char* address) = 0;
};

}  // namespace tk::a11y
