// A push button reads as its caption; its one action presses it, as a click does.
#include "toolkit/controls/button.h"
#include "toolkit/core/control_accessible.h"
#include "toolkit/core/exceptions.h"

namespace tk {
namespace {

class ButtonNode : public a11y::NodeFor<TButton> {
 public:
  using NodeFor::NodeFor;
  a11y::States GetStates() const override {
    return ControlNode::GetStates() | (Control().Pressed() ? a11y::States{a11y::kPressed} : a11y::States{0});
  }
  int ActionCount() const override { return 1; }
  std::string ActionName(int index) const override { return index == 0 ? "click" : ""; }
  bool DoAction(int index) override {
    if (index != 0 || !Control().Showing()) return false;
    Guarded([&] { Control().Click(); });
    return true;
  }
};

}  // namespace

std::unique_ptr<a11y::Node> TButton::CreateAccessible() { return std::make_unique<ButtonNode>(*this); }

}  // namespace tk
