#include "toolkit/core/notify.h"

#include "toolkit/core/control.h"

namespace tk::a11y {
namespace {
Observer* g_observer = nullptr;
}

void SetObserver(Observer* observer) { g_observer = observer; }
Observer* CurrentObserver() { return g_observer; }

void NotifyStates(TControl& control) {
  if (g_observer) g_observer->StatesChanged(control.Accessible());
}
void NotifyChildren(TControl& control) {
  if (g_observer) g_observer->ChildrenChanged(control.Accessible());
}
void NotifyBounds(TControl& control) {
  if (g_observer) g_observer->BoundsChanged(control.Accessible());
}
void NotifyName(TControl& control) {
  if (g_observer) g_observer->NameChanged(control.Accessible());
}
void NotifySelection(TControl& control) {
  if (g_observer) g_observer->SelectionChanged(control.Accessible());
}
void NotifyFocus(TControl* control) {
  if (g_observer) g_observer->FocusChanged(control ? &control->FocusedAccessible() : nullptr);
}

}  // namespace tk::a11y
