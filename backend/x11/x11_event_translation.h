#pragma once
// What one X event means to the program, as a plain value: input for the form, a part of the window to
// put again, a new size, the keyboard coming or going, a close request. Pure: it asks the display
// nothing (the key symbol comes from the caller's lookup), so tests build events by hand.
#include <X11/Xlib.h>

#include "toolkit/base/geometry.h"
#include "toolkit/base/input.h"

namespace backend {

struct WindowInput {
  enum class Kind {
    kNone,           // nothing for us (a wheel, an event of another window)
    kExpose,         // `area` of the window to put again from the buffer
    kResize,         // the window's new size in `area`'s w and h
    kActivate,       // the keyboard came to the window
    kDeactivate,     // ... and left it
    kMouse,          // `mouse`
    kKey,            // `key`, pressed or released
    kKeyboardMap,    // the keyboard's map changed
    kRootProperty,   // a property of the root window changed
    kClose,          // the window was closed from outside, or its close box asked to
  };
  Kind kind = Kind::kNone;
  tk::Rect area;
  tk::MouseEvent mouse;
  tk::KeyInput key;
};

// What the translation needs to know besides the event.
struct TranslationFacts {
  Window window = 0;
  Window root = 0;
  Atom delete_atom = 0;  // WM_DELETE_WINDOW
  // The key symbol a key event gives under the keyboard's layout (a lookup in Xlib's copy of the map).
  KeySym (*keysym)(const XKeyEvent& key) = nullptr;
};

WindowInput TranslateEvent(const XEvent& event, const TranslationFacts& facts);

}  // namespace backend
