/*
 * Hands change and focus reports to the single observer last set; while it is null, as at the
 * start, both do nothing.
 */
#include "toolkit/accessibility/notify.h"

#include "toolkit/core/control.h"

namespace tk::a11y {
namespace {
Observer* g_observer = nullptr;
}

void SetObserver(Observer* observer) { g_observer = observer; }
Observer* CurrentObserver() { return g_observer; }

void NotifyChanged() {
  if (g_observer) g_observer->Changed();
}
void NotifyFocus(TControl* control) {
  if (g_observer) g_observer->FocusChanged(control ? &control->FocusedAccessible() : nullptr);
}

}  // namespace tk::a11y
