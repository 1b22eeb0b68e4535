#pragma once
// What one window message means to the program, as a plain value: input for the form, a new client
// size, the keyboard coming or going, the close box, the desktop's colours, density or screen changed.
// Pure: the caller reads what the message does not carry (the Shift and Ctrl keys held, from
// GetKeyState), so tests build messages by hand.
#include <windows.h>

#include <cstdint>

#include "toolkit/base/geometry.h"
#include "toolkit/base/input.h"

namespace backend {

struct WinMessage {
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  unsigned held = 0;       // tk::kShift and tk::kCtrl as the keyboard's state had them at the message
  std::uint32_t time = 0;  // GetMessageTime
};

struct WinInput {
  enum class Kind {
    kNone,           // nothing for us: left to DefWindowProc
    kMouse,          // `mouse`
    kKey,            // `key`, pressed or released
    kResize,         // the client area's new size in `area`'s w and h
    kActivate,       // the keyboard came to the window
    kDeactivate,     // ... and left it
    kClose,          // the close box, Alt+F4 from the system menu, or the session ending
    kColors,         // the system colours (or high contrast) may have changed
    kSettings,       // a system setting changed: the colours, the work area or the density may have
    kScreen,         // the screens changed (their number, size or arrangement)
    kDensity,        // the window's monitor has another density: `dpi`, and the suggested frame in `area`
  };
  Kind kind = Kind::kNone;
  tk::Rect area;
  int dpi = 0;
  tk::MouseEvent mouse;
  tk::KeyInput key;
};

WinInput TranslateWindowMessage(const WinMessage& message);

// The command a virtual key stands for; tk::Key::Other for keys our controls do not take.
tk::Key KeyFromVirtualKey(WPARAM vk);

}  // namespace backend
