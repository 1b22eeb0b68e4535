/*
 * Gives the current toolkit context its built-ins once, making a context first when there is none.
 */
#include "backend/headless/headless_platform.h"

#include <memory>

#include "backend/fonts/fontconfig_fonts.h"
#include "backend/headless/headless_fonts.h"
#include "backend/jpeg/jpeg_decoder.h"
#include "toolkit/app/builtins.h"
#include "toolkit/app/context.h"

namespace backend {

void StartHeadlessPlatform(FontChoice fonts) {
  if (!tk::CurrentContext()) tk::CreateContext();
  // The first call's choice of fonts stands: asking for the other kind later returns here.
  if (tk::Fonts::Provider()) return;
  if (fonts == FontChoice::kDesktop)
    tk::RegisterBuiltins(std::make_unique<FontconfigFonts>(), jpeg::Decode);
  else
    tk::RegisterBuiltins(std::make_unique<HeadlessFonts>(), jpeg::Decode);
}

}  // namespace backend
