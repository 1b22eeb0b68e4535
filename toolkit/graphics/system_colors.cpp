/*
 * Reads and replaces the colour table in the current graphics context; references returned earlier
 * see the replacement.
 */
#include "toolkit/graphics/system_colors.h"

#include "toolkit/graphics/graphics_state.h"

namespace tk {

const SystemColorTable& SystemColors() { return CurrentGraphics().system_colors; }

void SetSystemColors(const SystemColorTable& table) { CurrentGraphics().system_colors = table; }

}  // namespace tk
