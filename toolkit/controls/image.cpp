#include "toolkit/controls/image.h"

namespace tk {

const PropertyTable& TImage::ClassProperties() {
  static const PropertyTable table =
      std::move(PropertyTable(&TControl::ClassProperties()).Add("Picture", &TImage::SetPicture));
  return table;
}

void TImage::SetPicture(const ResourceRef&) {}  // FIXME: decode the picture

void TImage::Paint(TCanvas&) {}

}  // namespace tk
