#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <set>
#include <thread>

namespace e2e {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Windows of the program under test can vanish between two requests; Xlib's default handler would
// end the test run on the resulting BadWindow. Errors are counted instead and checked by ErrorTrap.
int g_x_errors = 0;
int CountError(Display*, XErrorEvent*) {
  ++g_x_errors;
  return 0;
}

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    g_x_errors = 0;
  }
  bool Failed() {
    XSync(display_, False);
    return g_x_errors != 0;
  }

 private:
  Display* display_;
};

uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  unsigned long value = (pixel & mask) >> std::countr_zero(mask);
  unsigned long max = mask >> std::countr_zero(mask);
  return static_cast<uint8_t>(value * 255 / max);
}

Rgb Decode(XImage* image, int x, int y) {
  unsigned long pixel = XGetPixel(image, x, y);
  // A window's image carries its visual's masks; assume the common 24-bit layout otherwise.
  bool has_masks = image->red_mask != 0;
  return Rgb{Channel(pixel, has_masks ? image->red_mask : 0xFF0000),
             Channel(pixel, has_masks ? image->green_mask : 0x00FF00),
             Channel(pixel, has_masks ? image->blue_mask : 0x0000FF)};
}

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// The part of the window that lies on the screen, in window coordinates: XGetImage refuses any
// rectangle reaching beyond it.
std::optional<Rect> OnScreenPart(Display* display, Window window) {
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  int root_x = 0, root_y = 0;
  Window child;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &root_x, &root_y, &child);
  if (trap.Failed()) return std::nullopt;
  int left = std::max(0, -root_x), top = std::max(0, -root_y);
  int right = std::min(attributes.width, WidthOfScreen(attributes.screen) - root_x);
  int bottom = std::min(attributes.height, HeightOfScreen(attributes.screen) - root_y);
  if (right <= left || bottom <= top) return std::nullopt;
  return Rect{left, top, right - left, bottom - top};
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

XSession::XSession() {
  XSetErrorHandler(CountError);
  display_ = XOpenDisplay(nullptr);
}

XSession::~XSession() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::string XSession::display_name() const {
  return display_ != nullptr ? DisplayString(display_) : XDisplayName(nullptr);
}

std::vector<WindowId> XSession::AllWindows() {
  std::vector<WindowId> windows;
  std::vector<Window> pending{DefaultRootWindow(display_)};
  ErrorTrap trap(display_);
  while (!pending.empty()) {
    Window parent = pending.back();
    pending.pop_back();
    Window root, up, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, parent, &root, &up, &children, &count)) continue;
    for (unsigned int i = 0; i < count; ++i) {
      windows.push_back(children[i]);
      pending.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
  }
  trap.Failed();  // a window gone meanwhile simply has no children
  return windows;
}

std::optional<std::vector<unsigned char>> XSession::Property(WindowId window, const char* name,
                                                             unsigned long* type) {
  ErrorTrap trap(display_);
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  int status = XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 20, False,
                                  AnyPropertyType, &actual_type, &format, &count, &remaining, &data);
  std::optional<std::vector<unsigned char>> bytes;
  if (status == Success && !trap.Failed() && actual_type != None && data != nullptr) {
    // Format-32 items are longs on the client side, whatever their size on the wire.
    size_t item = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    bytes.emplace(data, data + count * item);
  }
  if (data != nullptr) XFree(data);
  if (type != nullptr) *type = actual_type;
  return bytes;
}

std::optional<std::string> XSession::RootProperty(const char* name) {
  auto bytes = Property(DefaultRootWindow(display_), name, nullptr);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void XSession::SetRootProperty(const char* name, const std::string& value) {
  XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False), XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
  XSync(display_, False);
}

void XSession::DeleteRootProperty(const char* name) {
  XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False));
  XSync(display_, False);
}

bool XSession::Viewable(WindowId window) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  bool ok = XGetWindowAttributes(display_, window, &attributes);
  return !trap.Failed() && ok && attributes.map_state == IsViewable;
}

std::optional<std::string> XSession::NetWmName(WindowId window) {
  unsigned long type = None;
  auto bytes = Property(window, "_NET_WM_NAME", &type);
  if (!bytes || type != XInternAtom(display_, "UTF8_STRING", False)) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> XSession::WmName(WindowId window) {
  ErrorTrap trap(display_);
  XTextProperty text{};
  if (!XGetWMName(display_, window, &text) || trap.Failed()) return std::nullopt;
  std::optional<std::string> name;
  if (text.encoding == XInternAtom(display_, "UTF8_STRING", False)) {
    name.emplace(reinterpret_cast<char*>(text.value), text.nitems);
  } else {
    // STRING (Latin-1) or COMPOUND_TEXT: let Xlib convert.
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) == Success && count > 0) {
      name.emplace(list[0]);
    }
    if (list != nullptr) XFreeStringList(list);
  }
  XFree(text.value);
  return name;
}

std::optional<Size> XSession::ClientSize(WindowId window) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || trap.Failed()) return std::nullopt;
  return Size{attributes.width, attributes.height};
}

std::optional<Place> XSession::ScreenPlace(WindowId window) {
  ErrorTrap trap(display_);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  if (trap.Failed()) return std::nullopt;
  return Place{x, y};
}

void XSession::SetResources(const std::string& resources) {
  XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(display_, False);
}

void XSession::SetWorkArea(int x, int y, int width, int height) {
  long area[] = {x, y, width, height};  // format 32 goes through Xlib as longs
  XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_WORKAREA", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
  XSync(display_, False);
}

testing::AssertionResult XSession::WaitForWindow(std::string_view title, WindowId* found, ChildProcess* owner,
                                                 Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  std::set<std::string> titles_seen;
  for (;;) {
    bool titled_but_hidden = false;
    for (WindowId window : AllWindows()) {
      auto name = NetWmName(window);
      if (!name) continue;
      titles_seen.insert(*name);
      if (*name != title) continue;
      if (owner != nullptr) {
        auto pid = Property(window, "_NET_WM_PID", nullptr);
        if (pid && pid->size() == sizeof(long) && *reinterpret_cast<const long*>(pid->data()) != owner->pid()) {
          continue;
        }
      }
      if (!Viewable(window)) {
        titled_but_hidden = true;
        continue;
      }
      *found = window;
      return testing::AssertionSuccess();
    }
    if (owner != nullptr) {
      if (auto status = owner->WaitForExit(Clock::duration::zero())) {
        return testing::AssertionFailure() << "the program " << status->Describe() << " before a window titled "
                                           << Quoted(title) << " appeared";
      }
    }
    if (Clock::now() >= deadline) {
      auto failure = testing::AssertionFailure();
      if (titled_but_hidden) {
        return failure << "a window titled " << Quoted(title) << " exists but was never mapped";
      }
      failure << "no window titled " << Quoted(title) << " appeared on " << display_name() << " in time; titles seen:";
      if (titles_seen.empty()) failure << " none";
      for (const auto& seen : titles_seen) failure << " " << Quoted(seen);
      return failure;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<Rgb> XSession::Pixel(WindowId window, int x, int y) {
  auto visible = OnScreenPart(display_, window);
  if (!visible || !visible->Contains(x, y)) return std::nullopt;
  ErrorTrap trap(display_);
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  std::optional<Rgb> colour;
  if (image != nullptr && !trap.Failed()) colour = Decode(image, 0, 0);
  if (image != nullptr) XDestroyImage(image);
  return colour;
}

std::optional<RgbImage> XSession::Screenshot(WindowId window) {
  auto size = ClientSize(window);
  auto visible = OnScreenPart(display_, window);
  if (!size || !visible) return std::nullopt;
  ErrorTrap trap(display_);
  XImage* image = XGetImage(display_, window, visible->x, visible->y, static_cast<unsigned>(visible->width),
                            static_cast<unsigned>(visible->height), AllPlanes, ZPixmap);
  if (image == nullptr || trap.Failed()) {
    if (image != nullptr) XDestroyImage(image);
    return std::nullopt;
  }
  RgbImage shot{size->width, size->height,
                std::vector<Rgb>(static_cast<size_t>(size->width) * static_cast<size_t>(size->height))};
  for (int y = 0; y < visible->height; ++y) {
    for (int x = 0; x < visible->width; ++x) shot.At(visible->x + x, visible->y + y) = Decode(image, x, y);
  }
  XDestroyImage(image);
  return shot;
}

testing::AssertionResult XSession::WaitForPixel(WindowId window, int x, int y, Rgb expected,
                                                Clock::duration timeout, int tolerance) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    auto colour = Pixel(window, x, y);
    if (colour && Near(*colour, expected, tolerance)) return testing::AssertionSuccess();
    if (Clock::now() >= deadline) {
      auto failure = testing::AssertionFailure() << "pixel (" << x << ", " << y << ") ";
      if (!colour) return failure << "could not be read (window gone, unmapped, or that point is off the screen)";
      return failure << "is " << ToHex(*colour) << ", expected " << ToHex(expected)
                     << (tolerance > 0 ? " within " + std::to_string(tolerance) : std::string());
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

testing::AssertionResult XSession::WaitUntilPainted(WindowId window, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (auto shot = Screenshot(window)) {
      Rgb first = shot->pixels.front();
      if (std::any_of(shot->pixels.begin(), shot->pixels.end(), [&](Rgb p) { return p != first; })) {
        return testing::AssertionSuccess();
      }
    }
    if (Clock::now() >= deadline) {
      return testing::AssertionFailure() << "the window still showed a single colour (nothing drawn) at the deadline";
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

testing::AssertionResult XSession::SendDeleteWindow(WindowId window) {
  Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
  Atom delete_window = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  ErrorTrap trap(display_);
  Atom* listed = nullptr;
  int count = 0;
  bool takes_part = false;
  if (XGetWMProtocols(display_, window, &listed, &count)) {
    takes_part = std::find(listed, listed + count, delete_window) != listed + count;
    XFree(listed);
  }
  if (!takes_part) return testing::AssertionFailure() << "the window does not list WM_DELETE_WINDOW in WM_PROTOCOLS";

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(delete_window);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  if (trap.Failed()) return testing::AssertionFailure() << "sending WM_DELETE_WINDOW failed (window gone?)";
  return testing::AssertionSuccess();
}

}  // namespace e2e
