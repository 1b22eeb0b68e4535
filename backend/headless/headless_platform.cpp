#include "backend/headless/headless_platform.h"

#include "toolkit/app/registry.h"
#include "toolkit/graphics/jpeg_image.h"

namespace backend {

void StartHeadlessPlatform(tk::FontProvider& fonts) {
  tk::RegisterStandardControls();
  tk::RegisterJpegFormat();
  tk::Fonts::SetProvider(&fonts);
}

}  // namespace backend
