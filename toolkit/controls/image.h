#pragma once
// A picture view drawn on its parent's surface: the picture at its natural size, top-left aligned,
// clipped to the view, never stretched. It takes no input.
#include "toolkit/core/control.h"
#include "toolkit/graphics/picture.h"

namespace tk {

class TImage : public TControl {
  TK_CONTROL_CLASS(TImage, Image)

  // Loads the picture with the format its name's extension selects; throws for an unknown extension
  // or a picture the format refuses, and then keeps the picture it had. A JPEG is decoded when the
  // window prepares its drawing, after its first frame (damage inside shows then), or at once if the
  // window already has.
  void SetPicture(const ResourceRef& picture);
  const ResourceRef& PictureSource() const { return picture_source_; }
  const TPicture& Picture() const { return picture_; }

  void Paint(TCanvas& canvas) override;
  void PrepareForDrawing(const TCanvas* like) override;
  void ReleaseDrawing() override;
  // A picture has no words of its own: its hint names it (what the picture shows).
  std::string AccessibleName() const override { return Hint(); }

 private:
  TPicture picture_;
  ResourceRef picture_source_;  // the built-in file it was loaded from
};

}  // namespace tk
