#include "backend/win32/win32_desktop.h"

#include <windows.h>

#include "backend/win32/win32_colors.h"
#include "backend/win32/win32_frame.h"
#include "backend/win32/win32_screen.h"
#include "backend/win32/win32_window.h"

// cairo built as a static library sets up its locks only when loaded as a DLL (from DllMain); a
// program that links it in must do so itself, before cairo's first call, or the first lock hangs.
extern "C" void _cairo_mutex_initialize(void);

namespace backend {

std::unique_ptr<Win32Desktop> Win32Desktop::Open(std::string* error, StageObserver observe) {
  _cairo_mutex_initialize();
  BecomeDpiAware();
  std::unique_ptr<Win32Desktop> desktop(new Win32Desktop);
  desktop->observe_ = std::move(observe);
  UseSystemColors();
  // The primary monitor's, where the window is designed to go; laid out again if it lands elsewhere.
  desktop->screen_ = ScreenAt({0, 0});
  if (desktop->screen_.work_area.Empty()) {
    *error = "the desktop has no screen to show a window on";
    return nullptr;
  }
  return desktop;
}

void Win32Desktop::Run(tk::TForm& form, tk::TApplication&) {
  Win32Window window(form, screen_.work_area);
  Reached(Stage::kWindowCreated);
  Win32Frame frame(form, window);
  frame.ScreenChanged();  // a monitor of another density than the primary one
  // Shown first: Windows shows the window while the loop's first frame paints it into the buffer,
  // which the first WM_PAINT puts on the screen.
  window.Show();
  Reached(Stage::kFirstPaint);
  frame.Run();
  Reached(Stage::kClosing);
}

}  // namespace backend
