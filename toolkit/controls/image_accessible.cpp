// A picture view is an image; the window description gives it no words, so it has no name.
#include "toolkit/controls/image.h"
#include "toolkit/core/control_accessible.h"

namespace tk {
namespace {

class ImageNode : public a11y::ControlNode {
 public:
  explicit ImageNode(TImage& image) : ControlNode(image) {}
  a11y::Role GetRole() const override { return a11y::Role::Image; }
};

}  // namespace

std::unique_ptr<a11y::Node> TImage::CreateAccessible() { return std::make_unique<ImageNode>(*this); }

}  // namespace tk
