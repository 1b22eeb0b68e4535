#pragma once
// The desktop beneath the control library, over Win32 and GDI.
//
// Implemented: one top-level window per run, its outer frame at the form's designed place and size
// (literally: Windows' frame is the one the description was designed in), moved only to stay on the
// work area of its monitor; its title in UTF-16; the program's icon resource for the window and the
// task bar; mouse input (held while a button is down) and the keys our controls take, every other key
// left to Windows (Alt+Space opens the system menu); the close box and Alt+F4; the system colours
// (GetSysColor, which high contrast answers too) followed while running; the density of the window's
// monitor (per-monitor where Windows has it, the system's on Windows 7) and its work area, laid out
// again when either changes; repaint of damaged rectangles only, from a back buffer in memory that
// WM_PAINT is served from; an event loop that blocks while nothing happens; screen readers through
// UI Automation (backend/uia/), served once a client asks the window.
// Missing: several windows at once, the clipboard, text input.
#include <memory>
#include <string>

#include "toolkit/app/application.h"

namespace backend {

class Win32Desktop : public tk::Desktop {
 public:
  using Stage = tk::RunStage;
  using StageObserver = tk::RunStageObserver;

  // Null, with `error` set to one clear line, when the program cannot run on this desktop.
  static std::unique_ptr<Win32Desktop> Open(std::string* error, StageObserver observe = {});

  int PixelsPerInch() const override { return screen_.pixels_per_inch; }
  tk::Rect WorkArea() const override { return screen_.work_area; }
  void Run(tk::TForm& form, tk::TApplication& application) override;

 private:
  Win32Desktop() = default;
  void Reached(Stage stage) const {
    if (observe_) observe_(stage);
  }
  StageObserver observe_;
  tk::ScreenInfo screen_;
};

}  // namespace backend
