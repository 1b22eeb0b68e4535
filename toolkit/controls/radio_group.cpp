#include "toolkit/controls/radio_group.h"

namespace tk {

TRadioGroup::TRadioGroup() { SetTabStop(true); }

const PropertyTable& TRadioGroup::ClassProperties() {
  static const PropertyTable table = std::move(PropertyTable(&TWinControl::ClassProperties())
                                                   .Add("Caption", &TRadioGroup::SetCaption)
                                                   .Add("Items", &TRadioGroup::SetItems)
                                                   .Add("ItemIndex", &TRadioGroup::SetItemIndex)
                                                   .Add("OnClick", &TControl::SetOnClick));
  return table;
}

void TRadioGroup::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  Invalidate();
}

void TRadioGroup::SetItemIndex(int index) {
  // FIXME: fire OnClick when an option becomes selected by the user.
  item_index_ = index;
  Invalidate();
}

}  // namespace tk
