/*
 * Answers accessibility queries by reading the control at the time of the call, so a node holds no
 * copy that could go stale. Moving to a parent or child goes through that control's Accessible(),
 * so nodes come into being as the tree is walked.
 */
#include "toolkit/core/control_accessible.h"

#include "toolkit/core/core_state.h"
#include "toolkit/core/form.h"
#include "toolkit/core/notify.h"

namespace tk::a11y {
namespace {

// Shown on the screen: visible up to the form, and the form has been shown.
bool OnScreen(const TControl& control) {
  const TForm* form = control.ParentForm();
  return control.Showing() && form && form->IsShown();
}

}  // namespace

ControlNode::ControlNode(TControl& control) : Node(NewNodeId()), control_(control) {}

ControlNode::~ControlNode() {
  // The derived node is already gone here, so virtual calls the observer makes on it reach
  // ControlNode's own versions.
  if (Observer* o = CurrentObserver()) o->NodeDestroyed(*this);
}

Role ControlNode::GetRole() const { return control_.AccessibleRole(); }

std::string ControlNode::Name() const { return control_.AccessibleName(); }

States ControlNode::GetStates() const {
  States s = kEnabled;
  if (control_.Visible()) s |= kVisible;
  // Visible is the control's own flag alone: a visible control in a hidden parent has kVisible but
  // not kShowing.
  if (OnScreen(control_)) s |= kShowing;
  if (control_.IsWindowed() && control_.TabStop()) s |= kFocusable;
  if (control_.Focused()) s |= kFocused;
  return s;
}

std::string ControlNode::Description() const {
  const std::string& hint = control_.Hint();
  return hint == Name() ? std::string() : hint;
}

Rect ControlNode::Bounds() const { return control_.RectInForm(); }

int ControlNode::StackLevel() const { return control_.IsWindowed() ? 1 : 0; }

Node* ControlNode::Parent() const {
  TControl* parent = control_.Parent();
  return parent ? &parent->Accessible() : nullptr;
}

int ControlNode::ChildCount() const {
  auto* container = dynamic_cast<const TWinControl*>(&control_);
  if (!container) return 0;
  int n = 0;
  for (TControl* c : container->Controls()) n += c->Visible() ? 1 : 0;
  return n;
}

Node* ControlNode::Child(int index) const {
  auto* container = dynamic_cast<const TWinControl*>(&control_);
  if (!container || index < 0) return nullptr;
  // Visibility is tested first, so index drops only at visible children, in step with
  // ChildCount(): with the first of three hidden, Child(1) is the third.
  for (TControl* c : container->Controls())
    if (c->Visible() && index-- == 0) return &c->Accessible();
  return nullptr;
}

bool ControlNode::GrabFocus() {
  if (!control_.CanFocus()) return false;
  control_.SetFocus();
  return true;
}

std::string ControlNode::Identifier() const { return control_.Name(); }

}  // namespace tk::a11y
