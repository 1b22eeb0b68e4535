#pragma once
// The system colours in use: the current toolkit context's table, standard until the backend sets
// the desktop's own (at start, and again whenever the desktop changes them).
#include "toolkit/base/colors.h"

namespace tk {

const SystemColorTable& SystemColors();
void SetSystemColors(const SystemColorTable& table);

// The actual colour behind a value, system colours resolved through the table in use (plain ones
// need no table, and so no context).
inline Rgb ColorToRgb(TColor color) {
  return ColorToRgb(color, color & kSystemColorFlag ? SystemColors() : SystemColorTable::Standard());
}

}  // namespace tk
