#pragma once
// A titled frame holding a single-choice list of options, one column of radio buttons.
#include <string>
#include <vector>

#include "toolkit/core/win_control.h"

namespace tk {

class TRadioGroup : public TWinControl {
 public:
  TRadioGroup();
  static const PropertyTable& ClassProperties();
  const PropertyTable& Properties() const override { return ClassProperties(); }
  std::string_view ClassName() const override { return "TRadioGroup"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(const std::vector<std::string>& items);
  // The selected option, counting from 0; -1 when none is.
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);

 private:
  std::string caption_;
  std::vector<std::string> items_;
  int item_index_ = -1;
};

}  // namespace tk
