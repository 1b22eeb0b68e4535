#pragma once
// The toolkit's side of the Observer: controls report changes here, and nothing happens (not even a
// node is made) while nobody listens.
#include "toolkit/accessibility/accessible.h"

namespace tk {
class TControl;
}

namespace tk::a11y {

void SetObserver(Observer* observer);
Observer* CurrentObserver();

// Each passes the control's node to the observer, when there is one.
void NotifyStates(TControl& control);
void NotifyChildren(TControl& control);
void NotifyBounds(TControl& control);
void NotifyName(TControl& control);
void NotifySelection(TControl& control);
// The control that now has the focus, or null; the node reported is its FocusedAccessible().
void NotifyFocus(TControl* control);
// For nodes that are parts of a control (an option of a group).
inline void NotifyStates(Node& node) {
  if (Observer* o = CurrentObserver()) o->StatesChanged(node);
}

}  // namespace tk::a11y
