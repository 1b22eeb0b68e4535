#include "toolkit/core/notify.h"

#include "toolkit/core/control.h"
#include "toolkit/core/core_state.h"

namespace tk::a11y {

void SetObserver(Observer* observer) { CurrentCore().accessibility_observer = observer; }
Observer* CurrentObserver() {
  CoreState* core = CurrentCoreIfAny();
  return core ? core->accessibility_observer : nullptr;
}

void NotifyStates(TControl& control) {
  if (Observer* o = CurrentObserver()) o->StatesChanged(control.Accessible());
}
void NotifyChildren(TControl& control) {
  if (Observer* o = CurrentObserver()) o->ChildrenChanged(control.Accessible());
}
void NotifyBounds(TControl& control) {
  if (Observer* o = CurrentObserver()) o->BoundsChanged(control.Accessible());
}
void NotifyName(TControl& control) {
  if (Observer* o = CurrentObserver()) o->NameChanged(control.Accessible());
}
void NotifySelection(TControl& control) {
  if (Observer* o = CurrentObserver()) o->SelectionChanged(control.Accessible());
}
void NotifyFocus(TControl* control) {
  if (Observer* o = CurrentObserver()) o->FocusChanged(control ? &control->FocusedAccessible() : nullptr);
}

}  // namespace tk::a11y
