/*
 * Takes X events one at a time and passes each to the screen watch, then the settings watch, then,
 * translated, to the form, the window, the accessibility or the frame loop. A change of screen or
 * settings lays the form out first and then fits the window to it. The objects held by reference
 * must outlive the frame, whose destructor still calls two of them.
 */
#include "backend/x11/x11_frame.h"

#include "backend/x11/x11_keys.h"
#include "toolkit/core/form_layout.h"

namespace backend {

X11Frame::X11Frame(Display* display, tk::TForm& form, X11Window& window, X11Accessibility& accessibility,
                   X11SettingsWatch& settings, X11ScreenWatch& screen)
    : display_(display),
      form_(form),
      window_(window),
      accessibility_(accessibility),
      settings_(settings),
      screen_(screen),
      facts_{window.Id(), DefaultRootWindow(display), window.DeleteAtom(), &KeysymOfPress},
      loop_(form, *this, accessibility) {
  accessibility_.OnKeyUnclaimed([this](const tk::KeyInput& key) { tk::ActOnKey(form_, key); });
  // A theme and a density published together: one relayout, and everything painted once.
  settings_.OnChanged([this] {
    if (UseThemeColors(settings_)) window_.ColorsChanged();
    if (screen_.SettingsChanged()) ScreenChanged();
  });
}

X11Frame::~X11Frame() {
  // Both callbacks capture `this`, so they are emptied before the frame goes.
  settings_.OnChanged({});
  accessibility_.OnKeyUnclaimed({});
}

void X11Frame::ScreenChanged() {
  if (!tk::LayOutFor(form_, screen_.Screen())) return;
  window_.LaidOut(screen_.Screen().work_area);
  accessibility_.WindowMoved();
}

bool X11Frame::Settle() {
  // The round trip brings in the events of all earlier requests; False keeps them queued.
  XSync(display_, False);
  return !XPending(display_);
}

void X11Frame::Prepare() {
  window_.PrepareForDrawing();
  LoadKeyboardMap(display_);
}

bool X11Frame::Wait(bool block) {
  waits_.Clear();
  waits_.Add(ConnectionNumber(display_), POLLIN);
  DescriptorSet::Range bridge = accessibility_.AddDescriptors(waits_);
  // True only for the bridge's descriptors: input on the display ends the wait too, but shows
  // through InputWaiting().
  return waits_.Wait(block ? accessibility_.Timeout() : 0) && waits_.Ready(bridge);
}

void X11Frame::HandleInput() {
  XEvent event;
  XNextEvent(display_, &event);
  // Must come before Take(), which claims the root's ConfigureNotify, the event that carries a new
  // screen size.
  if (screen_.Follow(event)) ScreenChanged();  // left for the others too
  if (settings_.Take(event)) return;           // the desktop's settings changing
  Apply(TranslateEvent(event, facts_), event);
}

void X11Frame::Apply(const WindowInput& input, XEvent& event) {
  using Kind = WindowInput::Kind;
  switch (input.kind) {
    case Kind::kNone: break;
    case Kind::kExpose: window_.PutAgain(input.area); break;
    case Kind::kResize:
      window_.Resize(input.area.w, input.area.h);
      // Told even when Resize() returns early because the size is the same.
      accessibility_.WindowMoved();
      break;
    case Kind::kActivate: form_.SetActive(true); break;
    case Kind::kDeactivate: form_.SetActive(false); break;
    case Kind::kMouse: form_.HandleMouse(input.mouse); break;
    case Kind::kKey: loop_.KeyArrived(input.key); break;
    // Xlib fetches the keyboard's map anew at the next key.
    case Kind::kKeyboardMap: XRefreshKeyboardMapping(&event.xmapping); break;
    case Kind::kRootProperty: accessibility_.RootPropertyChanged(event.xproperty); break;
    case Kind::kClose: form_.Close(); break;
  }
}

}  // namespace backend
