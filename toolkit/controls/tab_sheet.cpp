/*
 * Ties a page to the notebook that is its parent: a changed caption is passed on through
 * TabsChanged, and requested bounds give way to the notebook's display area.
 */
#include "toolkit/controls/tab_sheet.h"

#include "toolkit/controls/page_control.h"
#include "toolkit/graphics/canvas.h"

namespace tk {

const PropertyTable& TTabSheet::ClassProperties() {
  static const PropertyTable table =
      std::move(PropertyTable(&TWinControl::ClassProperties()).Add("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption));
  return table;
}

void TTabSheet::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (TPageControl* notebook = PageControl()) notebook->TabsChanged();
}

// Null without a parent or when the parent is no notebook; the setters then act on the page alone.
TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

void TTabSheet::SetBounds(Rect r) {
  if (TPageControl* notebook = PageControl()) r = notebook->DisplayRect();
  TWinControl::SetBounds(r);
}

void TTabSheet::Paint(TCanvas& canvas) { canvas.FillRect({0, 0, Width(), Height()}, Color()); }

}  // namespace tk
