/*
 * Shows a form in a window that lives only until the session returns.
 */
#include "backend/headless/headless_desktop.h"

namespace backend {

void HeadlessDesktop::Run(tk::TForm& form, tk::TApplication&) {
  ++runs_;
  HeadlessWindow window(form);
  if (session_) session_(window);
}

}  // namespace backend
