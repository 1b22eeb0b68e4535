#pragma once
// The desktop beneath the control library without a display, for tests and tools.
//
// Implemented: a form shown in a HeadlessWindow (an in-memory image painted through the same paths
// as the X11 window), a screen density of the caller's choosing, and in place of a user a session:
// a function given the shown window that feeds it input and looks at its pixels.
// Missing: anything a real display gives on its own (exposure, a window manager, input not scripted).
#include <functional>

#include "backend/headless/headless_window.h"
#include "toolkit/app/application.h"

namespace backend {

class HeadlessDesktop : public tk::Desktop {
 public:
  using Session = std::function<void(HeadlessWindow&)>;

  explicit HeadlessDesktop(int pixels_per_inch = 96, Session session = {})
      : ppi_(pixels_per_inch), session_(std::move(session)) {}

  int PixelsPerInch() const override { return ppi_; }
  // Shows the form, paints it whole and runs the session on it; returns when the session does.
  void Run(tk::TForm& form, tk::TApplication& application) override;

  // How many forms Run has shown.
  int Runs() const { return runs_; }

 private:
  int ppi_;
  Session session_;
  int runs_ = 0;
};

}  // namespace backend
