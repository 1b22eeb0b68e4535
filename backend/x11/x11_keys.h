#pragma once
// Translation of X key and button events into the control library's input.
#include <X11/Xlib.h>

#include "toolkit/base/input.h"

namespace backend {

tk::Key KeyFromKeysym(KeySym keysym);
unsigned ModifiersFromState(unsigned state);

}  // namespace backend
