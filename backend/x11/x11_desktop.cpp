#include "backend/x11/x11_desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "backend/x11/root_events.h"
#include "backend/x11/root_facts.h"
#include "backend/x11/x11_accessibility.h"
#include "backend/x11/x11_atoms.h"
#include "backend/x11/x11_frame.h"
#include "backend/x11/x11_screen_watch.h"
#include "backend/x11/x11_settings_watch.h"
#include "backend/x11/x11_window.h"

namespace backend {
namespace {

// Losing the display leaves nothing to show and nobody to ask: say so and end at once.
int OnIoError(Display*) {
  std::fprintf(stderr, "%s: lost the connection to the display\n", program_invocation_short_name);
  std::fflush(stderr);
  _exit(1);
}

// A failed request (a race with the window manager, say) is reported, not fatal.
int OnError(Display* display, XErrorEvent* e) {
  char text[256];
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "%s: X error: %s (request %d)\n", program_invocation_short_name, text, e->request_code);
  return 0;
}

}  // namespace

struct X11Desktop::Connection {
  Display* display = nullptr;
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

std::unique_ptr<X11Desktop> X11Desktop::Open(std::string* error, StageObserver observe) {
  auto connection = std::make_unique<Connection>();
  // The core protocol's keyboard map gives every key our controls take (Tab, arrows, Enter, Space,
  // F4), whatever the layout; the keyboard extension would cost two round trips before the first frame.
  XkbIgnoreExtension(True);
  connection->display = XOpenDisplay(nullptr);
  if (!connection->display) {
    const char* name = std::getenv("DISPLAY");
    *error = name && *name ? "cannot open the display \"" + std::string(name) + "\""
                           : std::string("no display: DISPLAY is not set");
    return nullptr;
  }
  XSetIOErrorHandler(OnIoError);
  XSetErrorHandler(OnError);
  std::unique_ptr<X11Desktop> desktop(new X11Desktop(std::move(connection)));
  desktop->observe_ = std::move(observe);
  Display* display = desktop->connection_->display;
  desktop->atoms_ = std::make_unique<X11Atoms>(display);
  desktop->root_facts_ = std::make_unique<RootFacts>(display, *desktop->atoms_);
  desktop->root_events_ = std::make_unique<RootEvents>(display);
  desktop->settings_ = std::make_unique<X11SettingsWatch>(display, *desktop->atoms_, *desktop->root_events_);
  UseThemeColors(*desktop->settings_);
  desktop->screen_ = std::make_unique<X11ScreenWatch>(display, *desktop->settings_, *desktop->atoms_,
                                                      *desktop->root_facts_, *desktop->root_events_);
  return desktop;
}

int X11Desktop::PixelsPerInch() const { return screen_->Screen().pixels_per_inch; }

tk::Rect X11Desktop::WorkArea() const { return screen_->Screen().work_area; }

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

X11Desktop::~X11Desktop() = default;

void X11Desktop::Run(tk::TForm& form, tk::TApplication& application) {
  Display* display = connection_->display;
  X11Window window(display, form, application.Name(), *atoms_, root_facts_->Await().window_manager,
                   screen_->Screen().work_area);
  Reached(Stage::kWindowCreated);
  // Mapped first: the server shows the window while the loop's first frame paints it into the buffer,
  // ready for the first Expose.
  window.Map();
  XFlush(display);
  X11Accessibility accessibility(display, window.Id(), form, application.Accessible(), *root_events_);
  X11Frame frame(display, form, window, accessibility, *settings_, *screen_);
  Reached(Stage::kFirstPaint);
  frame.Run();
  Reached(Stage::kClosing);
}

}  // namespace backend
