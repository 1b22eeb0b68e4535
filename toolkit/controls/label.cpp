/*
 * Draws a caption on a filled background and, with AutoSize on, fits its bounds to the text.
 * Changes to the caption or to AutoSize go through AdjustSize, which measures without a canvas.
 */
#include "toolkit/controls/label.h"

#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/fonts.h"

namespace tk {

const PropertyTable& TLabel::ClassProperties() {
  static const PropertyTable table = std::move(PropertyTable(&TControl::ClassProperties())
                                                   .Add("Caption", &TLabel::Caption, &TLabel::SetCaption)
                                                   .Add("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize));
  return table;
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  AdjustSize();
  Invalidate();
}

// Turning it off keeps the present size, since AdjustSize then returns at once.
void TLabel::SetAutoSize(bool v) {
  auto_size_ = v;
  AdjustSize();
}

void TLabel::AdjustSize() {
  // Until a parent is set the font is not final.
  if (!auto_size_ || Loading() || !Parent()) return;
  const TFont& font = Font();
  // The top-left corner stays put; only width and height follow the text, so an empty caption
  // still keeps the font's height.
  SetBounds({Left(), Top(), Fonts::TextWidth(font, caption_), Fonts::Metrics(font).Height()});
}

void TLabel::Paint(TCanvas& canvas) {
  canvas.FillRect({0, 0, Width(), Height()}, Color());
  canvas.TextOut(0, 0, caption_, Font());
}

}  // namespace tk
