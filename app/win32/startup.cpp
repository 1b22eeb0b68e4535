// The platform's start-up on Windows (app/startup.h): GDI's fonts and the Windows desktop; and every
// failure said in a message box, since a Windows program has no console.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/hand_over.h"
#include "app/startup.h"
#include "backend/utf16/utf16.h"
#include "backend/win32/win32_desktop.h"
#include "backend/win32/win32_fonts.h"
#include "toolkit/base/program_name.h"
#include "toolkit/core/exceptions.h"

namespace app {

bool StartPlatform(tk::RunStageObserver observe) {
  // Reported as a Windows program reports it, and the quiz carries on (unless it had not started).
  tk::SetExceptionReporter([](const std::exception& e) { SayFailure(e.what()); });
  std::string error;
  auto desktop = backend::Win32Desktop::Open(&error, std::move(observe));
  if (!desktop) {
    SayFailure(error);
    return false;
  }
  HandOverToApplication(std::move(desktop), std::make_unique<backend::GdiFonts>());
  return true;
}

void SayFailure(const std::string& what) {
  // Also where a test or a console that started the program can read it.
  std::fprintf(stderr, "%s: %s\n", tk::ProgramName(), what.c_str());
  std::fflush(stderr);
  std::wstring title = backend::Utf16(tk::Application ? tk::Application->Name() : tk::ProgramName());
  MessageBoxW(GetActiveWindow(), backend::Utf16(what).c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace app
