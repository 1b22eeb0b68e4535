#pragma once
// A picture view drawn on its parent's surface: the picture at its natural size, top-left aligned,
// clipped to the view, never stretched. It takes no input.
#include "toolkit/core/control.h"
#include "toolkit/graphics/picture.h"

namespace tk {

class TImage : public TControl {
 public:
  static const PropertyTable& ClassProperties();
  const PropertyTable& Properties() const override { return ClassProperties(); }
  static constexpr std::string_view kClassName = "TImage";
  std::string_view ClassName() const override { return kClassName; }

  // Loads the picture with the format its name's extension selects; throws for an unknown extension
  // or a picture the format refuses, and then keeps the picture it had. (A JPEG is decoded when first
  // drawn: damage inside it shows then.)
  void SetPicture(const ResourceRef& picture);
  const TPicture& Picture() const { return picture_; }

  void Paint(TCanvas& canvas) override;

 protected:
  std::unique_ptr<a11y::Node> CreateAccessible() override;

 private:
  TPicture picture_;
};

}  // namespace tk
