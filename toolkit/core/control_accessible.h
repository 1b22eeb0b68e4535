#pragma once
// The part of every control's description that follows from the control itself: its place, whether it
// shows, whether it has the focus, its children, and the role and name the control gives. A control kind
// whose description says more derives from NodeFor<its class> in its own *_accessible.cpp.
#include "toolkit/accessibility/accessible.h"

namespace tk {
class TControl;
}

namespace tk::a11y {

class ControlNode : public Node {
 public:
  explicit ControlNode(TControl& control);
  // Tells the observer, so that no reference to this node outlives it.
  ~ControlNode() override;

  // As the control's class and the control say.
  Role GetRole() const override;
  std::string Name() const override;
  // The control's hint, unless it only repeats the name.
  std::string Description() const override;
  // Enabled always; visible, showing, focusable and focused as the control is.
  States GetStates() const override;
  Rect Bounds() const override;
  // Windowed controls lie above the others.
  int StackLevel() const override;
  // The parent control's node.
  Node* Parent() const override;
  // The visible child controls, in creation order: a hidden control is gone for the reader too.
  int ChildCount() const override;
  Node* Child(int index) const override;
  bool GrabFocus() override;
  // The control's name.
  std::string Identifier() const override;

 protected:
  TControl& control_;
};

// The node of a control of kind `Kind`, which Control() gives as that kind.
template <class Kind>
class NodeFor : public ControlNode {
 public:
  explicit NodeFor(Kind& control) : ControlNode(control) {}

 protected:
  // (A node is made by its control, of its own kind, and never outlives it.)
  Kind& Control() const { return static_cast<Kind&>(control_); }
};

}  // namespace tk::a11y
