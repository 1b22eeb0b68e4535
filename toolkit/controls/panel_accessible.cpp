// A panel reads as its caption (a tile over the picture: its number).
#include "toolkit/controls/panel.h"
#include "toolkit/core/control_accessible.h"

namespace tk {
namespace {

class PanelNode : public a11y::ControlNode {
 public:
  explicit PanelNode(TPanel& panel) : ControlNode(panel) {}
  a11y::Role GetRole() const override { return a11y::Role::Panel; }
  std::string Name() const override { return static_cast<const TPanel&>(control_).Caption(); }
};

}  // namespace

std::unique_ptr<a11y::Node> TPanel::CreateAccessible() { return std::make_unique<PanelNode>(*this); }

}  // namespace tk
