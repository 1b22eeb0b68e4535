// A form is a frame named with its title; its parent is the application, which sets it.
#include "toolkit/core/control_accessible.h"
#include "toolkit/core/form.h"

namespace tk {
namespace {

class FormNode : public a11y::NodeFor<TForm> {
 public:
  using NodeFor::NodeFor;
  a11y::States GetStates() const override {
    a11y::States s = a11y::kEnabled | a11y::kResizable;
    if (Control().IsShown() && Control().Visible()) s |= a11y::kVisible | a11y::kShowing;
    if (Control().Active()) s |= a11y::kActive;
    return s;
  }
  Rect Bounds() const override { return {0, 0, Control().ClientWidth(), Control().ClientHeight()}; }
  a11y::Node* Parent() const override { return Control().AccessibleParent(); }
};

}  // namespace

std::unique_ptr<a11y::Node> TForm::CreateAccessible() { return std::make_unique<FormNode>(*this); }

}  // namespace tk
