/*
 * Keeps the accessibility observer in the current core state and passes change and focus reports
 * on to it.
 */
#include "toolkit/core/notify.h"

#include "toolkit/core/control.h"
#include "toolkit/core/core_state.h"

namespace tk::a11y {

void SetObserver(Observer* observer) { CurrentCore().accessibility_observer = observer; }
Observer* CurrentObserver() {
  // With no core, a report is dropped just as with no observer.
  CoreState* core = CurrentCoreIfAny();
  return core ? core->accessibility_observer : nullptr;
}

void NotifyChanged() {
  if (Observer* o = CurrentObserver()) o->Changed();
}
void NotifyFocus(TControl* control) {
  if (Observer* o = CurrentObserver()) o->FocusChanged(control ? &control->FocusedAccessible() : nullptr);
}

}  // namespace tk::a11y
