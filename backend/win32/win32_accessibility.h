#pragma once
// The loop's side of UI Automation (toolkit/app/frame_step.h): once a client has been served, the
// window's server hears the toolkit's changes and raises them at each frame. Before that nothing
// listens, so the toolkit makes no node. Keys all go to the form: a Windows reader reads them itself.
#include "backend/win32/win32_window.h"
#include "toolkit/app/frame_step.h"

namespace backend {

class Win32Accessibility final : public tk::FrameAccessibility {
 public:
  Win32Accessibility(tk::TForm& form, Win32Window& window) : form_(form), window_(window) {}
  ~Win32Accessibility() override;
  Win32Accessibility(const Win32Accessibility&) = delete;
  Win32Accessibility& operator=(const Win32Accessibility&) = delete;

  void Flush() override;
  void Start() override {}
  bool Pending() override { return false; }
  void Dispatch() override {}  // a client's calls come as the window's messages
  bool TakeKey(const tk::KeyInput&) override { return false; }

 private:
  tk::TForm& form_;
  Win32Window& window_;
  bool observing_ = false;
};

}  // namespace backend
