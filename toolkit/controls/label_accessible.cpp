// A label reads as its caption.
#include "toolkit/controls/label.h"
#include "toolkit/core/control_accessible.h"

namespace tk {
namespace {

class LabelNode : public a11y::ControlNode {
 public:
  // Taking a TLabel rather than any control is what makes the downcast in Name() valid.
  explicit LabelNode(TLabel& label) : ControlNode(label) {}
  a11y::Role GetRole() const override { return a11y::Role::Label; }
  // The caption is read from the label on each call, so the node holds no copy that SetCaption
  // could leave stale.
  std::string Name() const override { return static_cast<const TLabel&>(control_).Caption(); }
};

}  // namespace

std::unique_ptr<a11y::Node> TLabel::CreateAccessible() { return std::make_unique<LabelNode>(*this); }

}  // namespace tk
