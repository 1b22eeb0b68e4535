#pragma once
// The Windows side of the event loop's turn (toolkit/app/frame_step.h): the thread's message queue,
// each message translated (win32_message_translation.h) and handed to the form or the window; and the
// one wait, MsgWaitForMultipleObjectsEx on the queue alone: no timer, no polling.
#include <windows.h>

#include "backend/win32/win32_accessibility.h"
#include "backend/win32/win32_window.h"
#include "toolkit/app/frame_step.h"

namespace backend {

class Win32Frame final : public tk::FramePlatform {
 public:
  Win32Frame(tk::TForm& form, Win32Window& window);
  ~Win32Frame() override;
  Win32Frame(const Win32Frame&) = delete;
  Win32Frame& operator=(const Win32Frame&) = delete;

  // Shows the form and turns until it is closed.
  void Run() { loop_.Run(); }
  // Lays the form out for the monitor the window is on now; nothing where the scale stays.
  void ScreenChanged();

  bool InputWaiting() override;
  void HandleInput() override;
  void Paint() override { window_.Repaint(); }
  void Flush() override { GdiFlush(); }
  bool OnScreen() override { return window_.Exposed(); }
  bool Settle() override;
  void Prepare() override { form_.PrepareForDrawing(nullptr); }  // pictures kept in memory, as drawn
  bool Wait(bool block) override;

 private:
  bool Apply(const WinInput& input);
  void DensityChanged(int dpi, tk::Rect suggested);

  tk::TForm& form_;
  Win32Window& window_;
  Win32Accessibility accessibility_;
  tk::FrameLoop loop_;
};

}  // namespace backend
