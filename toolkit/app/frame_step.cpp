#include "toolkit/app/frame_step.h"

namespace tk {

void ActOnKey(TForm& form, const KeyInput& key) {
  if (key.pressed) form.HandleKey(key.event);
}

void FrameLoop::Show() {
  form_.Show();
  Frame();
}

void FrameLoop::Run() {
  Show();
  while (!form_.Closed()) Turn();
}

void FrameLoop::Turn() {
  if (platform_.InputWaiting()) {
    platform_.HandleInput();
    return;
  }
  Frame();
  if (platform_.InputWaiting()) return;
  // Blocks while nothing happens; then back to the top: the display has input, or what the bridge
  // did needs painting and telling.
  bool pending = accessibility_.Pending();
  if (platform_.Wait(!pending) || pending) accessibility_.Dispatch();
}

void FrameLoop::Frame() {
  // Input that came before the display caught up with the first frame changed what is drawn: it is
  // drawn prepared (a picture a tile uncovers has its pixels). Input that changed nothing drawn (the
  // display asking for the frame again) leaves the work for a quiet frame, after the frame is shown.
  if (phase_ == Phase::kOnScreen && form_.HasDamage()) Prepare();
  platform_.Paint();
  accessibility_.Flush();
  platform_.Flush();
  // The first frame is on the screen once the window has been shown and painted; only then.
  if (!platform_.OnScreen()) return;
  if (phase_ == Phase::kBeforeScreen) phase_ = Phase::kOnScreen;
  accessibility_.Start();
  // The display first puts the frame on the screen, so that this work does not hold it up; input
  // that came meanwhile goes first.
  if (phase_ == Phase::kOnScreen && platform_.Settle()) Prepare();
}

void FrameLoop::Prepare() {
  platform_.Prepare();
  phase_ = Phase::kPrepared;
}

void FrameLoop::KeyArrived(const KeyInput& key) {
  if (!accessibility_.TakeKey(key)) ActOnKey(form_, key);
}

}  // namespace tk
