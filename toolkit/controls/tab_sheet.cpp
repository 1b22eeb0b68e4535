#include "toolkit/controls/tab_sheet.h"

#include "toolkit/graphics/canvas.h"

namespace tk {

const PropertyTable& TTabSheet::ClassProperties() {
  static const PropertyTable table =
      std::move(PropertyTable(&TWinControl::ClassProperties()).Add("Caption", &TTabSheet::SetCaption));
  return table;
}

void TTabSheet::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void TTabSheet::Paint(TCanvas& canvas) { canvas.FillRect({0, 0, Width(), Height()}, Color()); }

}  // namespace tk
