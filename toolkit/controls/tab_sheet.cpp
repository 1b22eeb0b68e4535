/*
 * Ties a page to its notebook: caption changes and requested bounds both go through host_, which
 * is null outside one.
 */
#include "toolkit/controls/tab_sheet.h"

#include "toolkit/graphics/canvas.h"

namespace tk {

const PropertyTable& TTabSheet::ClassProperties() {
  static const PropertyTable table =
      std::move(PropertyTable(&TWinControl::ClassProperties()).Add("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption));
  return table;
}

TTabSheet::~TTabSheet() {
  if (TWinControl* notebook = Parent()) notebook->RemoveControl(this);
}

void TTabSheet::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (host_) host_->CaptionChanged();
}

void TTabSheet::SetBounds(Rect r) {
  // The request is dropped, not clipped: asked for {0, 0, 10, 10}, a hosted page still gets
  // PageArea().
  if (host_) r = host_->PageArea();
  TWinControl::SetBounds(r);
}

void TTabSheet::Paint(TCanvas& canvas) { canvas.FillRect({0, 0, Width(), Height()}, Color()); }

}  // namespace tk
