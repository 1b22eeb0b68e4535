#pragma once
// What the desktop's theme name means for the system colours. A high-contrast theme ("HighContrast",
// "ContrastHigh...", any name with both "high" and "contrast" in any case) turns every surface into
// one colour and every text, edge and focus mark into its opposite: black on white, or white on
// black when the name also says "inverse". Any other theme keeps the standard colours.
#include <string_view>

#include "toolkit/base/colors.h"

namespace backend {

enum class ThemeContrast { Standard, HighLight, HighInverse };

ThemeContrast ContrastOfTheme(std::string_view theme_name);

tk::SystemColorTable SystemColorsFor(ThemeContrast contrast);

}  // namespace backend
