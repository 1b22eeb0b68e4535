// A picture view is an image. It has no words of its own: its hint names it (what the picture shows).
#include "toolkit/accessibility/control_node.h"
#include "toolkit/controls/image.h"

namespace tk {
namespace {

class ImageNode : public a11y::ControlNode {
 public:
  explicit ImageNode(TImage& image) : ControlNode(image) {}
  a11y::Role GetRole() const override { return a11y::Role::Image; }
  std::string Name() const override { return control_.Hint(); }
  std::string Description() const override { return {}; }
};

}  // namespace

std::unique_ptr<a11y::Node> TImage::CreateAccessible() { return std::make_unique<ImageNode>(*this); }

}  // namespace tk
