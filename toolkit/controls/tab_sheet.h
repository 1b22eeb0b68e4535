#pragma once
// One page of a notebook.
#include <string>

#include "toolkit/core/win_control.h"

namespace tk {

class TTabSheet : public TWinControl {
 public:
  static const PropertyTable& ClassProperties();
  const PropertyTable& Properties() const override { return ClassProperties(); }
  std::string_view ClassName() const override { return "TTabSheet"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  void Paint(TCanvas& canvas) override;

 private:
  std::string caption_;
};

}  // namespace tk
