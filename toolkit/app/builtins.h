#pragma once
#include "toolkit/graphics/fonts.h"
#include "toolkit/graphics/gray_image.h"

namespace tk {

// What every start-up gives the current toolkit context, the program's and the headless one alike:
// every control class a window description may name, the picture formats (JPEG, read by the
// platform's `decode_jpeg`), and the desktop's font service, which must live as long as anything
// measures or draws text. Calling it again with the same font service changes nothing. Adding a control kind means adding one line to it.
void RegisterBuiltins(FontProvider& fonts, JpegDecoder decode_jpeg);

}  // namespace tk
