#pragma once
#include <memory>

#include "toolkit/graphics/fonts.h"
#include "toolkit/graphics/gray_image.h"

namespace tk {

// What every start-up gives the current toolkit context, the program's and the headless one alike:
// every control class a window description may name, the picture formats (JPEG, read by the
// platform's `decode_jpeg`), and the desktop's font service, which the context owns from then on and
// ends with itself. Calling it again registers nothing twice and puts the new font service in place of
// the old. Adding a control kind means adding one line to it.
void RegisterBuiltins(std::unique_ptr<FontProvider> fonts, JpegDecoder decode_jpeg);

}  // namespace tk
