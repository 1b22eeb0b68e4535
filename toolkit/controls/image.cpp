/*
 * Delegates loading, drawing and its preparation to the held picture, whose source it publishes as
 * a property.
 */
#include "toolkit/controls/image.h"

#include <utility>

#include "toolkit/graphics/canvas.h"

namespace tk {

const PropertyTable& TImage::ClassProperties() {
  static const PropertyTable table =
      std::move(PropertyTable(&TControl::ClassProperties()).Add("Picture", &TImage::PictureSource, &TImage::SetPicture));
  return table;
}

void TImage::SetPicture(const ResourceRef& picture) {
  // Load goes first: if it throws, the recorded source stays unchanged.
  picture_.Load(picture.name, picture.bytes);
  picture_source_ = picture;
  Invalidate();
}

void TImage::Paint(TCanvas& canvas) { picture_.Draw(canvas, {0, 0}); }

void TImage::PrepareForDrawing(const TCanvas* like) {
  // A null `like` passes on a null target.
  picture_.Prepare(like ? like->Target() : nullptr);
}

void TImage::ReleaseDrawing() { picture_.Release(); }

}  // namespace tk
