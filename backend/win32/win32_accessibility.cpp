#include "backend/win32/win32_accessibility.h"

#include "backend/uia/uia_server.h"
#include "toolkit/core/notify.h"

namespace backend {

Win32Accessibility::~Win32Accessibility() {
  if (observing_) tk::a11y::SetObserver(nullptr);
}

void Win32Accessibility::Flush() {
  uia::UiaServer* server = window_.Accessibility();
  if (!server || !server->Serving()) return;
  if (!observing_) {
    observing_ = true;
    tk::a11y::SetObserver(server);
    // What the client hears first is where the focus is now.
    tk::a11y::NotifyFocus(form_.ActiveControl());
  }
  server->Flush();
}

}  // namespace backend
