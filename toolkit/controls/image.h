#pragma once
// A picture view drawn on its parent's surface: the picture at its natural size, top-left aligned,
// clipped to the view. It takes no input.
#include "toolkit/core/control.h"

namespace tk {

class TImage : public TControl {
 public:
  static const PropertyTable& ClassProperties();
  const PropertyTable& Properties() const override { return ClassProperties(); }
  std::string_view ClassName() const override { return "TImage"; }

  void SetPicture(const ResourceRef& picture);
  void Paint(TCanvas& canvas) override;
};

}  // namespace tk
