#pragma once
// The X11 side of the event loop's turn (toolkit/app/frame_step.h): the display's queue of events,
// each translated (x11_event_translation.h) and handed to the form, the window or the accessibility;
// the window's frame; and the one wait, on the display's connection and the bridge's descriptors.
#include <X11/Xlib.h>

#include "backend/x11/descriptor_set.h"
#include "backend/x11/x11_accessibility.h"
#include "backend/x11/x11_event_translation.h"
#include "backend/x11/x11_screen_watch.h"
#include "backend/x11/x11_settings_watch.h"
#include "backend/x11/x11_window.h"
#include "toolkit/app/frame_step.h"

namespace backend {

class X11Frame final : public tk::FramePlatform {
 public:
  X11Frame(Display* display, tk::TForm& form, X11Window& window, X11Accessibility& accessibility,
           X11SettingsWatch& settings, X11ScreenWatch& screen);
  ~X11Frame() override;
  X11Frame(const X11Frame&) = delete;
  X11Frame& operator=(const X11Frame&) = delete;

  // Shows the form, paints its first frame and turns until the form is closed.
  void Run() { loop_.Run(); }

  bool InputWaiting() override { return XPending(display_) != 0; }
  void HandleInput() override;
  void Paint() override { window_.Repaint(); }
  void Flush() override { XFlush(display_); }
  bool OnScreen() override { return window_.Exposed(); }
  bool Settle() override;
  void Prepare() override;
  bool Wait(bool block) override;

 private:
  void Apply(const WindowInput& input, XEvent& event);
  // Laid out again as a start on the screen as it now is would lay it out; nothing where the scale stays.
  void ScreenChanged();

  Display* display_;
  tk::TForm& form_;
  X11Window& window_;
  X11Accessibility& accessibility_;
  X11SettingsWatch& settings_;
  X11ScreenWatch& screen_;
  TranslationFacts facts_;
  DescriptorSet waits_;
  tk::FrameLoop loop_;
};

}  // namespace backend
