#include "backend/x11/x11_desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "backend/fonts/fontconfig_fonts.h"
#include "backend/theme/desktop_theme.h"
#include "backend/x11/descriptor_set.h"
#include "backend/x11/root_facts.h"
#include "backend/x11/x11_atoms.h"
#include "backend/x11/x11_accessibility.h"
#include "backend/x11/x11_keys.h"
#include "backend/x11/x11_screen_watch.h"
#include "backend/x11/x11_settings_watch.h"
#include "backend/x11/x11_window.h"
#include "toolkit/core/form_layout.h"
#include "toolkit/graphics/system_colors.h"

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

// Puts the system colours of the desktop's theme in use; true when they differ from those before.
bool UseThemeColors(const X11SettingsWatch& settings) {
  tk::SystemColorTable colors = SystemColorsFor(ContrastOfTheme(settings.ThemeName()));
  if (colors == tk::SystemColors()) return false;
  tk::SetSystemColors(colors);
  return true;
}

tk::MouseButton ButtonOf(unsigned button) {
  return button == Button2 ? tk::MouseButton::Middle : button == Button3 ? tk::MouseButton::Right : tk::MouseButton::Left;
}

}  // namespace

struct X11Desktop::Connection {
  Display* display = nullptr;
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

std::unique_ptr<X11Desktop> X11Desktop::Open(std::string* error, StageObserver observe) {
  // First: the font service loads its configuration in the background while we connect.
  SharedFontconfigFonts();
  auto connection = std::make_unique<Connection>();
  // The core protocol's keyboard map gives every key our controls take (Tab, arrows, Enter, Space,
  // F4), whatever the layout; the keyboard extension would cost two round trips before the first frame.
  XkbIgnoreExtension(True);
  connection->display = XOpenDisplay(nullptr);
  if (!connection->display) {
    SharedFontconfigFonts().FinishLoading();  // the caller exits next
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
  desktop->settings_ = std::make_unique<X11SettingsWatch>(display, *desktop->atoms_);
  UseThemeColors(*desktop->settings_);
  desktop->screen_ = std::make_unique<X11ScreenWatch>(display, *desktop->settings_, *desktop->atoms_,
                                                      *desktop->root_facts_);
  return desktop;
}

int X11Desktop::PixelsPerInch() const { return screen_->Screen().pixels_per_inch; }

tk::Rect X11Desktop::WorkArea() const { return screen_->Screen().work_area; }

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

X11Desktop::~X11Desktop() = default;

void X11Desktop::Run(tk::TForm& form) {
  Display* display = connection_->display;
  X11Window window(display, form, *atoms_, root_facts_->Take().window_manager, screen_->Screen().work_area);
  Reached(Stage::kWindowCreated);
  // Mapped first: the server shows the window while we paint it.
  window.Map();
  XFlush(display);
  form.Show();
  Reached(Stage::kFirstPaint);
  window.Repaint();  // the whole window into the buffer, ready for the first Expose

  X11Accessibility accessibility(display, window.Id(), form);
  // Laid out again as a start on the screen as it now is would lay it out; nothing where the scale stays.
  auto screen_changed = [&] {
    if (!tk::LayOutFor(form, screen_->Screen())) return;
    window.LaidOut(screen_->Screen().work_area);
    accessibility.WindowMoved();
  };
  // A theme and a density published together: one relayout, and everything painted once.
  settings_->OnChanged([&] {
    if (UseThemeColors(*settings_)) window.ColorsChanged();
    if (screen_->SettingsChanged()) screen_changed();
  });
  DescriptorSet waits;
  bool prepared = false;
  while (!form.Closed()) {
    if (!XPending(display)) {
      window.Repaint();
      accessibility.Flush();
      XFlush(display);
      // The first frame is on the screen once the window has been exposed and painted; only then.
      if (window.Exposed()) accessibility.Start();
      // Once, while the pupil looks at that frame: what a first answer or key would otherwise wait for. The
      // server first puts the frame on the screen, so that this work does not hold it up.
      if (window.Exposed() && !prepared) {
        XSync(display, False);
        if (!XPending(display)) {
          window.PrepareForDrawing();
          LoadKeyboardMap(display);
          prepared = true;
        }
      }
      if (XPending(display)) continue;
      // Blocks while nothing happens; then back to the top: the display has input, or what the
      // bridge did needs painting and telling.
      waits.Clear();
      waits.Add(ConnectionNumber(display), POLLIN);
      DescriptorSet::Range bridge = accessibility.AddDescriptors(waits);
      if (waits.Wait(!accessibility.Pending()) && (waits.Ready(bridge) || accessibility.Pending()))
        accessibility.Dispatch();
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (screen_->Take(event)) screen_changed();  // left for the others too
    if (settings_->Take(event)) continue;        // the desktop's settings changing
    switch (event.type) {
      case Expose:
        window.PutAgain({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
        break;
      case ConfigureNotify:
        window.Resize(event.xconfigure.width, event.xconfigure.height);
        accessibility.WindowMoved();
        break;
      // The keyboard comes to the window or leaves it; the pointer's own comings and goings are not that.
      case FocusIn:
        if (event.xfocus.mode != NotifyGrab && event.xfocus.detail != NotifyPointer) form.SetActive(true);
        break;
      case FocusOut:
        if (event.xfocus.mode != NotifyGrab && event.xfocus.detail != NotifyPointer &&
            event.xfocus.detail != NotifyInferior)
          form.SetActive(false);
        break;
      case ButtonPress:
      case ButtonRelease: {
        if (event.xbutton.button > Button3) break;  // wheel
        tk::MouseEvent m;
        m.type = event.type == ButtonPress ? tk::MouseEvent::Type::Down : tk::MouseEvent::Type::Up;
        m.x = event.xbutton.x;
        m.y = event.xbutton.y;
        m.button = ButtonOf(event.xbutton.button);
        m.modifiers = ModifiersFromState(event.xbutton.state);
        form.HandleMouse(m);
        break;
      }
      case MotionNotify: {
        tk::MouseEvent m;
        m.type = tk::MouseEvent::Type::Move;
        m.x = event.xmotion.x;
        m.y = event.xmotion.y;
        m.modifiers = ModifiersFromState(event.xmotion.state);
        form.HandleMouse(m);
        break;
      }
      case KeyPress: {
        // The key symbol only: our controls take commands, not typed text.
        tk::KeyEvent k;
        k.key = KeyFromKeysym(KeysymOfPress(event.xkey));
        k.modifiers = ModifiersFromState(event.xkey.state);
        form.HandleKey(k);
        break;
      }
      case MappingNotify:  // the keyboard's map changed: Xlib fetches it anew at the next key
        XRefreshKeyboardMapping(&event.xmapping);
        break;
      case PropertyNotify:  // only the root window's are asked for
        if (event.xproperty.window == DefaultRootWindow(display)) accessibility.RootPropertyChanged(event.xproperty);
        break;
      case DestroyNotify:  // destroyed from outside: there is nothing left to run
        if (event.xdestroywindow.window == window.Id()) form.Close();
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == window.DeleteAtom()) form.Close();
        break;
      default: break;
    }
  }
  Reached(Stage::kClosing);
}

}  // namespace backend
