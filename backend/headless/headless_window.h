#pragma once
// A form drawn into an in-memory image instead of a window on a display: tests build any form, feed
// it input as a user would, and look at the pixels. Everything goes through the same paths the X11
// window uses: damage in, painted rectangles out.
#include <cairo.h>

#include <string>
#include <vector>

#include "toolkit/base/placement.h"
#include "toolkit/core/form.h"
#include "toolkit/graphics/cairo_ptr.h"

namespace backend {

class HeadlessWindow {
 public:
  // Shows the form (the first tab stop takes the focus) and paints it whole.
  explicit HeadlessWindow(tk::TForm& form);

  // Paints what the form reports as damaged; returns the rectangles painted.
  std::vector<tk::Rect> Render();

  // Input in client coordinates; each ends with a Render().
  void MouseDown(int x, int y);
  void MouseUp(int x, int y);
  void MouseMove(int x, int y);
  void Click(int x, int y);
  void Key(tk::Key key, unsigned modifiers = 0);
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
  tk::TForm& form_;
  tk::SurfacePtr surface_;
};

}  // namespace backend
