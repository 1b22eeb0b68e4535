#pragma once
// The platform's start-up without a display, as the program's own is with one: a toolkit context when
// none is current, then the built-ins (tk::RegisterBuiltins: the control classes the window
// descriptions name, the picture formats, and a font service). Tests, benchmarks, tools and fuzz
// targets call it before they build a form; calling it again changes nothing.
#include "toolkit/graphics/fonts.h"

namespace backend {

// `fonts` must live as long as anything measures or draws text: the desktop's own (fontconfig) where
// pixels are looked at, HeadlessFonts where only layout matters.
void StartHeadlessPlatform(tk::FontProvider& fonts);

}  // namespace backend
