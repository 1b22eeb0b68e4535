#include "backend/x11/x11_keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace backend {

KeySym KeysymOfPress(const XKeyEvent& press) {
  // XLookupString begins with this same call and then turns the symbol into the locale's text, which
  // our controls never read. That conversion's first use loads Xlib's locale database and converters:
  // some three million instructions, a millisecond, at the first key a pupil presses.
  KeySym keysym = NoSymbol;
  unsigned consumed = 0;
  if (!XkbLookupKeySym(press.display, press.keycode, press.state, &consumed, &keysym)) return NoSymbol;
  return keysym;
}

void LoadKeyboardMap(Display* display) {
  int first = 0, last = 0;
  XDisplayKeycodes(display, &first, &last);
  KeySym keysym = NoSymbol;
  unsigned consumed = 0;
  XkbLookupKeySym(display, static_cast<KeyCode>(first), 0, &consumed, &keysym);
}

tk::Key KeyFromKeysym(KeySym keysym) {
  switch (keysym) {
    case XK_Tab:
    case XK_ISO_Left_Tab:  // what Shift+Tab produces
    case XK_KP_Tab: return tk::Key::Tab;
    case XK_Return:
    case XK_KP_Enter: return tk::Key::Enter;
    case XK_space:
    case XK_KP_Space: return tk::Key::Space;
    case XK_Left:
    case XK_KP_Left: return tk::Key::Left;
    case XK_Right:
    case XK_KP_Right: return tk::Key::Right;
    case XK_Up:
    case XK_KP_Up: return tk::Key::Up;
    case XK_Down:
    case XK_KP_Down: return tk::Key::Down;
    case XK_F4: return tk::Key::F4;
    default: return tk::Key::Other;
  }
}

unsigned ModifiersFromState(unsigned state) {
  unsigned m = 0;
  if (state & ShiftMask) m |= tk::kShift;
  if (state & ControlMask) m |= tk::kCtrl;
  if (state & Mod1Mask) m |= tk::kAlt;
  return m;
}

}  // namespace backend
