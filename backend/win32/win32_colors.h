#pragma once
// The desktop's system colours as Windows has them: the toolkit's system colours are numbered as
// Windows numbers its own (clBtnFace is COLOR_BTNFACE), so each is GetSysColor of its number. High
// contrast needs nothing of its own: Windows then answers with the high-contrast scheme's colours.
#include "toolkit/base/colors.h"

namespace backend {

tk::SystemColorTable ReadSystemColors();

// Puts the desktop's colours in the toolkit's table; true when they differ from those in use.
bool UseSystemColors();

}  // namespace backend
