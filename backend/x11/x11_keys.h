#pragma once
// Translation of X key and button events into the control library's input.
#include <X11/Xlib.h>

#include "toolkit/base/input.h"

namespace backend {

// The key symbol a press gives under the keyboard's layout and the modifiers held.
KeySym KeysymOfPress(const XKeyEvent& press);
// Has Xlib fetch the keyboard's map (and set up its keyboard extension) now, while nothing waits: the
// first key a pupil presses then waits for no reply from the display.
void LoadKeyboardMap(Display* display);

tk::Key KeyFromKeysym(KeySym keysym);
unsigned ModifiersFromState(unsigned state);

}  // namespace backend
