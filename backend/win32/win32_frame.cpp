#include "backend/win32/win32_frame.h"

#include "backend/win32/win32_colors.h"
#include "backend/win32/win32_screen.h"
#include "toolkit/core/form_layout.h"

namespace backend {

Win32Frame::Win32Frame(tk::TForm& form, Win32Window& window)
    : form_(form), window_(window), accessibility_(form, window), loop_(form, *this, accessibility_) {
  window_.SetSink([this](const WinInput& input) { return Apply(input); });
}

Win32Frame::~Win32Frame() { window_.SetSink({}); }

bool Win32Frame::InputWaiting() {
  MSG message;
  return PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

void Win32Frame::HandleInput() {
  MSG message;
  if (GetMessageW(&message, nullptr, 0, 0) <= 0) {  // WM_QUIT: the session is ending
    form_.Close();
    return;
  }
  TranslateMessage(&message);  // the system menu's Alt+Space and the like
  DispatchMessageW(&message);
}

bool Win32Frame::Settle() {
  GdiFlush();
  return !InputWaiting();
}

bool Win32Frame::Wait(bool block) {
  // A message another thread or program sent (WM_SYSCOLORCHANGE, say) is handled inside the last
  // look at the queue and leaves nothing in it: what it changed is painted before the loop blocks.
  if (form_.HasDamage()) return false;
  // Returns as soon as anything is in the queue, seen before or not; there is nothing else to wait on.
  if (block) MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  return false;
}

void Win32Frame::ScreenChanged() {
  tk::ScreenInfo screen = ScreenOf(window_.Handle());
  if (tk::LayOutFor(form_, screen)) window_.LaidOut(screen.work_area);
}

void Win32Frame::DensityChanged(int dpi, tk::Rect suggested) {
  std::optional<int> sensible = tk::SensibleDensity(dpi);
  if (!sensible) return;
  tk::ScreenInfo screen = ScreenOf(window_.Handle());
  screen.pixels_per_inch = *sensible;  // the window may not have moved to the new monitor yet
  if (tk::LayOutFor(form_, screen)) window_.LaidOut(screen.work_area, &suggested);
}

bool Win32Frame::Apply(const WinInput& input) {
  using Kind = WinInput::Kind;
  switch (input.kind) {
    case Kind::kNone: return false;
    case Kind::kMouse:
      // Held while a button is down, so that its release comes back to the control that took the press.
      if (input.mouse.type == tk::MouseEvent::Type::Down) SetCapture(window_.Handle());
      if (input.mouse.type == tk::MouseEvent::Type::Up) ReleaseCapture();
      form_.HandleMouse(input.mouse);
      return true;
    case Kind::kKey:
      // Keys our controls do not take (Alt alone, Alt+Space) keep what Windows does with them.
      if (input.key.event.key == tk::Key::Other) return false;
      loop_.KeyArrived(input.key);
      return true;
    case Kind::kResize: window_.Resize(input.area.w, input.area.h); return true;
    case Kind::kActivate: form_.SetActive(true); return true;
    case Kind::kDeactivate: form_.SetActive(false); return true;
    case Kind::kClose: form_.Close(); return true;
    case Kind::kColors:
      if (UseSystemColors()) window_.ColorsChanged();
      return true;
    case Kind::kSettings:
      // High contrast turned on or off, the work area moved, the density set: each is checked, and
      // only what changed is done (one relayout paints everything anyway).
      if (UseSystemColors()) window_.ColorsChanged();
      ScreenChanged();
      return true;
    case Kind::kScreen: ScreenChanged(); return true;
    case Kind::kDensity: DensityChanged(input.dpi, input.area); return true;
  }
  return false;
}

}  // namespace backend
