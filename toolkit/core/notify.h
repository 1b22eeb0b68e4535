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

// Something a reader could hear may differ now: the listener compares when it next tells.
void NotifyChanged();
// The control that now has the focus, or null; the node reported is its FocusedAccessible().
void NotifyFocus(TControl* control);

}  // namespace tk::a11y
