// A form is a frame named with its title; its parent is the application, which sets it.
#include "toolkit/core/control_accessible.h"
#include "toolkit/core/form.h"

namespace tk {
namespace {

class FormNode : public a11y::ControlNode {
 public:
  explicit FormNode(TForm& form) : ControlNode(form) {}
  a11y::States GetStates() const override {
    a11y::States s = a11y::kEnabled | a11y::kResizable;
    if (Form().IsShown() && Form().Visible()) s |= a11y::kVisible | a11y::kShowing;
    if (Form().Active()) s |= a11y::kActive;
    return s;
  }
  Rect Bounds() const override { return {0, 0, Form().ClientWidth(), Form().ClientHeight()}; }
  a11y::Node* Parent() const override { return Form().AccessibleParent(); }

 private:
  const TForm& Form() const { return static_cast<const TForm&>(control_); }
};

}  // namespace

std::unique_ptr<a11y::Node> TForm::CreateAccessible() { return std::make_unique<FormNode>(*this); }

}  // namespace tk
