#include "toolkit/controls/panel.h"

#include "toolkit/graphics/canvas.h"

namespace tk {

const PropertyTable& TPanel::ClassProperties() {
  static const PropertyTable table =
      std::move(PropertyTable(&TWinControl::ClassProperties()).Add("Caption", &TPanel::SetCaption));
  return table;
}

void TPanel::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void TPanel::Paint(TCanvas& canvas) {
  // FIXME: placeholder drawing until the panel is finished.
  canvas.FillRect({0, 0, Width(), Height()}, Color());
}

}  // namespace tk
