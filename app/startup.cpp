#include "app/startup.h"

#include <cstdio>
#include <memory>
#include <string>

#include "backend/fonts/fontconfig_fonts.h"
#include "backend/jpeg/jpeg_decoder.h"
#include "backend/x11/x11_desktop.h"
#include "resources/built_in.h"
#include "toolkit/app/builtins.h"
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
  tk::RegisterBuiltins(std::move(fonts), jpeg::Decode);
  tk::Application->SetDesktop(std::move(desktop));
  tk::Application->SetResources(&quiz::BuiltInResources());
  return true;
}

void SayFailure(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", tk::ProgramName(), what.c_str());
  std::fflush(stderr);
}

}  // namespace app
