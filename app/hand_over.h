#pragma once
// How every platform's start-up ends (app/startup.h), written once for X11 and Windows alike.
#include <memory>

#include "toolkit/app/application.h"
#include "toolkit/graphics/fonts.h"

namespace app {

// Gives the current toolkit context the built-in control classes, the JPEG decoder linked in and the
// platform's `fonts` (tk::RegisterBuiltins), and the application object the opened `desktop` and the
// program's built-in files.
void HandOverToApplication(std::unique_ptr<tk::Desktop> desktop, std::unique_ptr<tk::FontProvider> fonts);

}  // namespace app
