#include "toolkit/controls/page_control.h"

#include <stdexcept>

namespace tk {

TPageControl::TPageControl() { SetTabStop(true); }

const PropertyTable& TPageControl::ClassProperties() {
  static const PropertyTable table = std::move(
      PropertyTable(&TWinControl::ClassProperties()).Add("ActivePage", &TPageControl::SetActivePageName));
  return table;
}

void TPageControl::InsertControl(TControl* child) {
  auto* page = dynamic_cast<TTabSheet*>(child);
  if (!page) throw std::invalid_argument("a notebook holds only pages (TTabSheet)");
  TWinControl::InsertControl(child);
  // FIXME: page placement, tabs.
  if (page->Name() == wanted_active_ || !active_) SetActivePage(page);
}

void TPageControl::SetActivePageName(const std::string& name) { wanted_active_ = name; }

void TPageControl::SetActivePage(TTabSheet* page) { active_ = page; }

}  // namespace tk
