/*
 * Chooses the default font height and m/d factor for a window on a screen and applies them to the
 * form. Each candidate is worked out from the kept design, not the current layout, so rounding
 * does not build up over repeated screen changes.
 */
#include "toolkit/core/form_layout.h"

#include <algorithm>

#include "toolkit/graphics/fonts.h"

namespace tk {
namespace {

// The window's scale with the default font at `font_height`; the design's own font is the design.
FormScale WithFontHeight(const TForm& form, int font_height) {
  if (font_height == form.DesignFontHeight()) return {font_height, 1, 1};
  TFont font = form.Font();
  font.Height = font_height;
  int text_height = Fonts::Metrics(font).Height();
  if (text_height == form.TextHeight()) return {font_height, 1, 1};
  // A text height of 16 over a recorded 13 gives 16/13, so a length of 100 becomes 123.
  return {font_height, text_height, form.TextHeight()};
}

// Whether the window's outer frame at `scale` fits in `area`.
bool Fits(const TForm& form, const FormScale& scale, Rect area) {
  Size client = form.DesignClientSize();
  FrameExtents frame = form.Frame();
  // Only the client area scales; the frame's edges are added at their present size.
  int w = MulDiv(client.w, scale.m, scale.d) + frame.left + frame.right;
  int h = MulDiv(client.h, scale.m, scale.d) + frame.top + frame.bottom;
  return w <= area.w && h <= area.h;
}

}  // namespace

FormScale ScaleFor(const TForm& form, const ScreenInfo& screen) {
  int design_height = form.DesignFontHeight();
  int ppi = screen.pixels_per_inch > 0 ? screen.pixels_per_inch : form.DesignPixelsPerInch();
  int font_height = MulDiv(design_height, ppi, form.DesignPixelsPerInch());
  FormScale scale = WithFontHeight(form, font_height);
  if (screen.work_area.Empty()) return scale;
  // A density font of 7 is its own floor, so the loop never runs.
  int smallest = std::min(font_height, kSmallestFontHeight);
  while (!Fits(form, scale, screen.work_area) && scale.font_height > smallest)
    scale = WithFontHeight(form, scale.font_height - 1);
  return scale;
}

bool LayOutFor(TForm& form, const ScreenInfo& screen) {
  form.KeepDesign();
  FormScale scale = ScaleFor(form, screen);
  // Set before the comparison, so the density is updated even when the layout stays.
  if (screen.pixels_per_inch > 0) form.SetPixelsPerInch(screen.pixels_per_inch);
  if (scale == form.Scale()) return false;
  form.ScaleTo(scale);
  return true;
}

}  // namespace tk
