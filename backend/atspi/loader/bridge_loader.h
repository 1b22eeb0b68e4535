#pragma once
// Loads the accessibility module and opens its bridge. Linked into the program (the module itself is
// not): the program pays for D-Bus only once it calls this. The module is found at a path fixed when
// the program was built: beside the program in its build tree, else in the program's private library
// folder relative to the installed program; nothing from outside chooses it.
#include "toolkit/accessibility/bridge.h"

namespace atspi {

// The bridge, or null when the module is missing, unloadable or of another version: then the program
// runs without accessibility, as before, and says nothing. The module stays loaded for the rest of
// the run; nothing of it may run after the bridge is deleted, and unloading saves nothing.
tk::a11y::Bridge* LoadBridge(tk::a11y::Host& host);

}  // namespace atspi
