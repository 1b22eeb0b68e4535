#pragma once
// The X11 desktop's side of accessibility: after the first frame is shown, it looks for the session's
// accessibility bus (the address the bus published on the root window, or a session bus to ask) and
// only then loads the protocol bridge, a module of its own, and lets it join the event loop's wait.
// With no bus nothing is loaded, connected or asked. The module is found at a path fixed when the
// program was built: beside the program in its build tree, else in the program's private library
// folder relative to the installed program; nothing from outside chooses it.
#include <X11/Xlib.h>

#include <optional>

#include "toolkit/accessibility/bridge.h"
#include "toolkit/core/form.h"

namespace backend {

class X11Accessibility : public tk::a11y::Host {
 public:
  X11Accessibility(Display* display, Window window, tk::TForm& form) : display_(display), window_(window), form_(form) {}
  ~X11Accessibility() override;
  X11Accessibility(const X11Accessibility&) = delete;
  X11Accessibility& operator=(const X11Accessibility&) = delete;

  // Called once the first frame is on the screen.
  void Start();
  // Before the loop blocks: the bridge tells what changed.
  void Flush();
  // Blocks until the display's connection has something to read, serving the bridge meanwhile.
  void WaitForDisplay();
  // The window moved or was resized.
  void WindowMoved();

  tk::a11y::Node& Root() override;
  tk::Point ClientOriginOnScreen(const tk::a11y::Node& node) override;

 private:
  Display* display_;
  Window window_;
  tk::TForm& form_;
  bool started_ = false;
  tk::a11y::Bridge* bridge_ = nullptr;
  std::optional<tk::Point> origin_;
};

}  // namespace backend
