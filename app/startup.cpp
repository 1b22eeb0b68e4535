#include "app/startup.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/hand_over.h"
#include "backend/fonts/fontconfig_fonts.h"
#include "backend/x11/x11_desktop.h"
#include "toolkit/base/program_name.h"

namespace app {

bool StartPlatform(tk::RunStageObserver observe) {
  // First: the font service loads its configuration in the background while we connect.
  auto fonts = std::make_unique<backend::FontconfigFonts>();
  std::string error;
  auto desktop = backend::X11Desktop::Open(&error, std::move(observe));
  if (!desktop) {
    SayFailure(error);
    return false;
  }
  HandOverToApplication(std::move(desktop), std::move(fonts));
  return true;
}

void SayFailure(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", tk::ProgramName(), what.c_str());
  std::fflush(stderr);
}

}  // namespace app
