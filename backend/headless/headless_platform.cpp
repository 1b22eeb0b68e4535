#include "backend/headless/headless_platform.h"

#include "backend/jpeg/jpeg_decoder.h"
#include "toolkit/app/builtins.h"
#include "toolkit/app/context.h"

namespace backend {

void StartHeadlessPlatform(tk::FontProvider& fonts) {
  if (!tk::CurrentContext()) tk::CreateContext();
  tk::RegisterBuiltins(fonts, jpeg::DecodeLinkedIn);
}

}  // namespace backend
