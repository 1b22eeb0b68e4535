#pragma once
// The order of one turn of a window's event loop, the same on every platform: input is handled as it
// arrives, one event at a time; when none is waiting, a frame: the damage painted and put on the
// screen, the screen reader told what changed, everything sent to the display; once the first frame is
// on the screen the accessibility bridge starts, and once the display has caught up, what the first
// key or drawing would wait for is done ahead (at the latest before painting what input that came
// first changed). Then one wait, on the display and the bridge together.
//
// Keys take one road on every platform (KeyArrived): to the accessibility first, where a screen reader
// listening for keys may take one for itself, and to the form only when it was not taken.
#include "toolkit/base/input.h"
#include "toolkit/core/form.h"

namespace tk {

// What the loop needs of the platform's window and display.
class FramePlatform {
 public:
  virtual ~FramePlatform() = default;
  // Input has arrived that is not handled yet.
  virtual bool InputWaiting() = 0;
  // Handles the next input (it may come back through FrameLoop::KeyArrived).
  virtual void HandleInput() = 0;
  // Paints the damage and puts it on the window.
  virtual void Paint() = 0;
  // Sends what is queued for the display.
  virtual void Flush() = 0;
  // The window is on the screen, so that what is put on it is seen: the display's record (X11's
  // exposure), not the form's IsShown, which the loop's Show sets before the display has the window.
  virtual bool OnScreen() = 0;
  // Waits until the display has handled all that was sent; false when input arrived meanwhile.
  virtual bool Settle() = 0;
  // Once, while the pupil looks at the first frame: what a first key or drawing would wait for
  // (decoding the picture, say; it may throw). Every frame after the first is painted after it.
  virtual void Prepare() = 0;
  // Waits for the display's input or the accessibility's descriptors (only looks, when `block` is
  // false); true when the accessibility's have something to read.
  virtual bool Wait(bool block) = 0;
};

// What the loop needs of the accessibility: a bridge to screen readers, or nothing.
class FrameAccessibility {
 public:
  virtual ~FrameAccessibility() = default;
  // Tells the reader what changed since the last frame.
  virtual void Flush() = 0;
  // Called at every frame once the first is on the screen; acts on the first call.
  virtual void Start() = 0;
  // Has read more than it has handled yet: the loop must not block.
  virtual bool Pending() = 0;
  // Reads and answers what arrived.
  virtual void Dispatch() = 0;
  // Takes a key before the form sees it; false leaves it to the form at once. A key taken comes back
  // through ActOnKey, in the order keys arrived, unless a reader consumed it.
  virtual bool TakeKey(const KeyInput& key) = 0;
};

// Where no screen reader can be: nothing to tell, and every key goes to the form.
class NoFrameAccessibility final : public FrameAccessibility {
 public:
  void Flush() override {}
  void Start() override {}
  bool Pending() override { return false; }
  void Dispatch() override {}
  bool TakeKey(const KeyInput&) override { return false; }
};

// A key no reader took acts on the form: a press as a command, a release not at all.
void ActOnKey(TForm& form, const KeyInput& key);

class FrameLoop {
 public:
  FrameLoop(TForm& form, FramePlatform& platform, FrameAccessibility& accessibility)
      : form_(form), platform_(platform), accessibility_(accessibility) {}

  // Shows the form and paints its first frame, before any input is handled: what the display's first
  // exposure puts on the screen is the whole window.
  void Show();
  // Shows the form and turns until it is closed.
  void Run();
  // One turn: the next input if any is waiting; else a frame, then one wait.
  void Turn();
  // The road of every key: the accessibility first, then the form.
  void KeyArrived(const KeyInput& key);

 private:
  void Frame();
  void Prepare();

  TForm& form_;
  FramePlatform& platform_;
  FrameAccessibility& accessibility_;
  // Where the loop is with the first frame: not yet on the screen; on it, with the first-frame work
  // still to do (the display had not caught up); that work done. Not the platform's Shown read again:
  // the display shows the window while input is handled (an exposure is input), and the first frame
  // is on the screen once a frame has been sent after that, so that frame never waits for the work.
  enum class Phase { kBeforeScreen, kOnScreen, kPrepared };
  Phase phase_ = Phase::kBeforeScreen;
};

}  // namespace tk
