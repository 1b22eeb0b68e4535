#include "backend/x11/x11_event_translation.h"

#include "backend/x11/x11_keys.h"

namespace backend {
namespace {

using Kind = WindowInput::Kind;

tk::MouseButton ButtonOf(unsigned button) {
  return button == Button2 ? tk::MouseButton::Middle : button == Button3 ? tk::MouseButton::Right : tk::MouseButton::Left;
}

WindowInput Mouse(tk::MouseEvent::Type type, int x, int y, unsigned state, unsigned button) {
  WindowInput in;
  in.kind = Kind::kMouse;
  in.mouse.type = type;
  in.mouse.x = x;
  in.mouse.y = y;
  in.mouse.button = ButtonOf(button);
  in.mouse.modifiers = ModifiersFromState(state);
  return in;
}

// The key symbol and the modifiers for the controls (no text: they take commands); the rest for a
// screen reader that listens for keys.
WindowInput Key(const XKeyEvent& key, const TranslationFacts& facts) {
  WindowInput in;
  in.kind = Kind::kKey;
  KeySym symbol = facts.keysym ? facts.keysym(key) : NoSymbol;
  in.key.pressed = key.type == KeyPress;
  in.key.event.key = KeyFromKeysym(symbol);
  in.key.event.modifiers = ModifiersFromState(key.state);
  in.key.symbol = static_cast<std::uint32_t>(symbol);
  in.key.code = key.keycode;
  in.key.state = key.state;
  in.key.time = static_cast<std::uint32_t>(key.time);
  if (const char* name = symbol != NoSymbol ? XKeysymToString(symbol) : nullptr) in.key.name = name;
  return in;
}

WindowInput Of(Kind kind, tk::Rect area = {}) {
  WindowInput in;
  in.kind = kind;
  in.area = area;
  return in;
}

// The keyboard comes to the window or leaves it; the pointer's own comings and goings, and a grab's,
// are not that (nor, leaving, the focus going to a window inside ours).
Kind FocusChange(const XFocusChangeEvent& focus) {
  if (focus.mode == NotifyGrab || focus.detail == NotifyPointer) return Kind::kNone;
  if (focus.type == FocusIn) return Kind::kActivate;
  return focus.detail == NotifyInferior ? Kind::kNone : Kind::kDeactivate;
}

}  // namespace

WindowInput TranslateEvent(const XEvent& event, const TranslationFacts& facts) {
  switch (event.type) {
    case Expose: {
      const XExposeEvent& e = event.xexpose;
      return Of(Kind::kExpose, {e.x, e.y, e.width, e.height});
    }
    case ConfigureNotify: return Of(Kind::kResize, {0, 0, event.xconfigure.width, event.xconfigure.height});
    case FocusIn:
    case FocusOut: return Of(FocusChange(event.xfocus));
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = event.xbutton;
      if (b.button > Button3) return {};  // the wheel
      auto type = b.type == ButtonPress ? tk::MouseEvent::Type::Down : tk::MouseEvent::Type::Up;
      return Mouse(type, b.x, b.y, b.state, b.button);
    }
    case MotionNotify: {
      const XMotionEvent& m = event.xmotion;
      return Mouse(tk::MouseEvent::Type::Move, m.x, m.y, m.state, Button1);
    }
    case KeyPress:
    case KeyRelease: return Key(event.xkey, facts);
    case MappingNotify: return Of(Kind::kKeyboardMap);
    case PropertyNotify:  // only the root window's are asked for
      return Of(event.xproperty.window == facts.root ? Kind::kRootProperty : Kind::kNone);
    case DestroyNotify:  // destroyed from outside: there is nothing left to run
      return Of(event.xdestroywindow.window == facts.window ? Kind::kClose : Kind::kNone);
    case ClientMessage:
      return Of(static_cast<Atom>(event.xclient.data.l[0]) == facts.delete_atom ? Kind::kClose : Kind::kNone);
    default: return {};
  }
}

}  // namespace backend
