#pragma once
// A form drawn into an in-memory image instead of a window on a display: tests build any form, feed
// it input as a user would, and look at the pixels. Everything goes through the same paths the X11
// window uses: input handled in the event loop's turn (toolkit/app/frame_step.h), damage in, painted
// rectangles out. There is no screen reader here: every key goes to the form.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/app/frame_step.h"
#include "toolkit/base/placement.h"
#include "toolkit/core/form.h"
#include "toolkit/graphics/cairo_ptr.h"

namespace backend {

class HeadlessWindow : private tk::FramePlatform {
 public:
  // Shows the form (the first tab stop takes the focus) and paints it whole, in the loop's first
  // frame, which prepares the drawing after it (a picture is decoded then).
  //
  // Every change below is what a display would deliver: handled in a turn of the loop as input, and
  // painted in the frame that follows, as on X11.
  explicit HeadlessWindow(tk::TForm& form);
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  // Paints what the form reports as damaged; returns the rectangles painted.
  std::vector<tk::Rect> Render();

  // Input in client coordinates.
  void MouseDown(int x, int y);
  void MouseUp(int x, int y);
  void MouseMove(int x, int y);
  void Click(int x, int y);
  void Key(tk::Key key, unsigned modifiers = 0);
  // The window was resized: a new image, painted whole; nothing is laid out again.
  void Resize(int w, int h);
  // The screen changed under the window (its density, its size, the work area): the form is laid out
  // as a start there would lay it out, the image resized and painted whole. False, with nothing done,
  // when the form's scale stays as it is.
  bool ScreenChanged(const tk::ScreenInfo& screen);
  // The system colours were set anew (tk::SetSystemColors): everything painted again, as the X11
  // window does when the desktop's colours change.
  void ColorsChanged();

  tk::Rgb Pixel(int x, int y) const;
  int Width() const;
  int Height() const;
  cairo_surface_t* Surface() const { return surface_.get(); }
  bool SavePng(const std::string& path) const;

 private:
  void Mouse(tk::MouseEvent::Type type, int x, int y);
  // Queues what `handle` does as the next input and turns the loop until it is handled and the frame
  // after it drawn.
  void Deliver(std::function<void()> handle);
  void NewImage();

  // The loop's platform: the queued input; a frame painted into the image; nothing to wait for.
  bool InputWaiting() override { return static_cast<bool>(input_); }
  void HandleInput() override;
  void Paint() override { Render(); }
  void Flush() override {}
  bool OnScreen() override { return true; }
  bool Settle() override { return true; }
  void Prepare() override { form_.PrepareForDrawing(nullptr); }  // pictures kept here, in images
  bool Wait(bool) override { return false; }

  tk::TForm& form_;
  tk::SurfacePtr surface_;
  std::function<void()> input_;  // the one input being delivered, empty when none
  tk::NoFrameAccessibility accessibility_;
  tk::FrameLoop loop_;
};

}  // namespace backend
