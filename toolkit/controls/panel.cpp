#include "toolkit/controls/panel.h"

#include "toolkit/graphics/canvas.h"

namespace tk {

// A panel has a face colour of its own rather than its parent's background.
TPanel::TPanel() { SetColor(clBtnFace); }

const PropertyTable& TPanel::ClassProperties() {
  static const PropertyTable table =
      std::move(PropertyTable(&TWinControl::ClassProperties()).Add("Caption", &TPanel::Caption, &TPanel::SetCaption));
  return table;
}

void TPanel::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void TPanel::Paint(TCanvas& canvas) {
  Rect face = canvas.DrawBevel(BevelKind::RaisedTile, {0, 0, Width(), Height()});
  canvas.FillRect(face, Color());
  const TFont& font = Font();
  int x = (Width() - canvas.TextWidth(font, caption_)) / 2;
  int y = (Height() - canvas.TextHeight(font)) / 2;
  canvas.TextOut(x, y, caption_, font);
}

}  // namespace tk
