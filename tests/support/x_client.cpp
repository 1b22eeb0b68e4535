/*
 * Looks at and acts on other programs' windows over one Xlib connection. The constructor installs
 * an error handler that only counts, and methods that must know whether their requests succeeded
 * open an ErrorTrap, send them and then ask it. Text, pid and icon lookups share Property, while
 * pixel reads go through XGetImage and mostly through Decode. Timing a start needs WatchRoot
 * before the program is launched, since WaitForMappedWindow learns of new windows from events
 * alone.
 */
#include "tests/support/x_client.h"

#include <cstring>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <set>

namespace testing_support {
namespace {

// Windows of the program under test can vanish between two requests; Xlib's default handler would
// end our run on the resulting BadWindow. Errors are counted instead and checked by ErrorTrap.
int g_x_errors = 0;
int CountError(Display*, XErrorEvent*) {
  ++g_x_errors;
  return 0;
}

// Xlib sends requests in batches and errors come back later, so both ends synchronise: the
// constructor lets errors of earlier requests arrive before it zeroes the count, and Failed waits
// for those of the requests made since. The count is shared by all traps, so opening a second one
// wipes what the first has gathered; ask the first before calling anything that opens another.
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

// Scales a channel of any width to 0..255, rounding down. With mask 0xF800 and pixel 0x8000 the
// shift is 11, the value 16 and the maximum 31, which gives 16 * 255 / 31 = 131.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  unsigned long value = (pixel & mask) >> std::countr_zero(mask);
  unsigned long max = mask >> std::countr_zero(mask);
  return static_cast<uint8_t>(value * 255 / max);
}

// Every pixel of an image, converted by its visual's masks (the common 24-bit layout where it
// carries none), into `out` at (left, top) onwards.
void Decode(XImage* image, RgbImage& out, int left, int top) {
  bool has_masks = image->red_mask != 0;
  unsigned long red = has_masks ? image->red_mask : 0xFF0000, green = has_masks ? image->green_mask : 0x00FF00,
                blue = has_masks ? image->blue_mask : 0x0000FF;
  // In this layout a pixel can be read straight from the row as a 32-bit word; any other depth,
  // mask or byte order goes through the slower XGetPixel, which handles them all.
  bool plain = image->bits_per_pixel == 32 && red == 0xFF0000 && green == 0x00FF00 && blue == 0x0000FF &&
               image->byte_order == LSBFirst;
  for (int y = 0; y < image->height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
    for (int x = 0; x < image->width; ++x) {
      unsigned long p = plain ? row[x] : XGetPixel(image, x, y);
      out.At(left + x, top + y) = {Channel(p, red), Channel(p, green), Channel(p, blue)};
    }
  }
}

// The window's size, and the part of it that lies on the screen in window coordinates (XGetImage
// refuses any rectangle reaching beyond it), both from one reading: the window may be resized between
// two, and a part read after the size could lie outside an image made for it.
struct OnScreen {
  Size window;
  tk::Rect part;
};
std::optional<OnScreen> OnScreenPart(Display* display, Window window) {
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  // A window that is unmapped, or has an unmapped ancestor, has no pixels to read, and XGetImage
  // would fail on it.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  int root_x = 0, root_y = 0;
  Window child;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &root_x, &root_y, &child);
  if (trap.Failed()) return std::nullopt;
  // Clips the window to the screen in the window's own coordinates. A window 100 wide at root_x =
  // -30 on a 1920-wide screen gets left = 30 and right = min(100, 1950) = 100, so 70 columns
  // remain.
  int left = std::max(0, -root_x), top = std::max(0, -root_y);
  int right = std::min(attributes.width, WidthOfScreen(attributes.screen) - root_x);
  int bottom = std::min(attributes.height, HeightOfScreen(attributes.screen) - root_y);
  // The window lies wholly off the screen.
  if (right <= left || bottom <= top) return std::nullopt;
  return OnScreen{{attributes.width, attributes.height}, {left, top, right - left, bottom - top}};
}

}  // namespace

XClient::XClient() {
  // The handler belongs to the whole process, not to this connection, and it stays installed after
  // the client is destroyed.
  XSetErrorHandler(CountError);
  display_ = XOpenDisplay(nullptr);
  if (display_ != nullptr) fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::string XClient::display_name() const {
  return display_ != nullptr ? DisplayString(display_) : XDisplayName(nullptr);
}

std::vector<WindowId> XClient::AllWindows() {
  std::vector<WindowId> windows;
  // Walks the tree with an explicit stack. The root only starts the walk and is not in the result;
  // each window found is both reported and queued for its own children.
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

std::optional<std::vector<unsigned char>> XClient::Property(WindowId window, const char* name,
                                                            unsigned long* type) {
  ErrorTrap trap(display_);
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so at most 4 MiB are fetched. AnyPropertyType leaves it
  // to the caller to judge the type handed back.
  int status = XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 20, False,
                                  AnyPropertyType, &actual_type, &format, &count, &remaining, &data);
  std::optional<std::vector<unsigned char>> bytes;
  // A missing property is no error: the call succeeds with type None. An existing but empty one
  // still gets a buffer from Xlib, so it comes back as an empty vector and not as nullopt.
  if (status == Success && !trap.Failed() && actual_type != None && data != nullptr) {
    // Format-32 items are longs on the client side, whatever their size on the wire.
    size_t item = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    bytes.emplace(data, data + count * item);
  }
  if (data != nullptr) XFree(data);
  if (type != nullptr) *type = actual_type;
  return bytes;
}

bool XClient::Viewable(WindowId window) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  bool ok = XGetWindowAttributes(display_, window, &attributes);
  return !trap.Failed() && ok && attributes.map_state == IsViewable;
}

std::optional<std::string> XClient::NetWmName(WindowId window) {
  unsigned long type = None;
  auto bytes = Property(window, "_NET_WM_NAME", &type);
  // The bytes are taken as UTF-8 only when the property says so; a title stored under another type
  // counts as no title here.
  if (!bytes || type != XInternAtom(display_, "UTF8_STRING", False)) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> XClient::WmName(WindowId window) {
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
    // A positive result counts characters that could not be converted, so only a complete
    // conversion yields a name. Of several strings in the list, the first is taken.
    if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) == Success && count > 0) {
      name.emplace(list[0]);
    }
    if (list != nullptr) XFreeStringList(list);
  }
  XFree(text.value);
  return name;
}

std::optional<long> XClient::NetWmPid(WindowId window) {
  auto pid = Property(window, "_NET_WM_PID", nullptr);
  // Exactly one format-32 item passes, since Property widens each of those to a long; a list or a
  // narrower format is refused.
  if (!pid || pid->size() != sizeof(long)) return std::nullopt;
  return *reinterpret_cast<const long*>(pid->data());
}

std::optional<std::vector<unsigned long>> XClient::NetWmIcon(WindowId window) {
  auto bytes = Property(window, "_NET_WM_ICON", nullptr);
  if (!bytes || bytes->size() % sizeof(long) != 0) return std::nullopt;
  std::vector<unsigned long> longs(bytes->size() / sizeof(long));
  std::memcpy(longs.data(), bytes->data(), bytes->size());
  // With 64-bit longs, a pixel 0xFF102030 arrives as 0xFFFFFFFFFF102030 and is cut back to its low
  // 32 bits.
  for (unsigned long& v : longs) v &= 0xFFFFFFFFul;  // 32 bits on the wire, sign-extended by Xlib
  return longs;
}

std::optional<Size> XClient::ClientSize(WindowId window) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || trap.Failed()) return std::nullopt;
  return Size{attributes.width, attributes.height};
}

Size XClient::ScreenSize() { return ClientSize(DefaultRootWindow(display_)).value_or(Size{}); }

std::optional<Place> XClient::ScreenPlace(WindowId window) {
  ErrorTrap trap(display_);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  if (trap.Failed()) return std::nullopt;
  return Place{x, y};
}

void XClient::SetResources(const std::string& resources) {
  XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  // The server has handled the change before this returns, so a program started next reads the new
  // resources.
  XSync(display_, False);
}

void XClient::SetWorkArea(int x, int y, int width, int height) {
  long area[] = {x, y, width, height};  // format 32 goes through Xlib as longs
  XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_WORKAREA", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
  XSync(display_, False);
}

WindowId XClient::SelectionOwner(const char* selection) {
  return XGetSelectionOwner(display_, XInternAtom(display_, selection, False));
}

void XClient::WatchRoot() {
  // This mask on the root reports the creation, mapping and destruction of its direct children,
  // which is what WaitForMappedWindow feeds on.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, True);  // and forget whatever happened before
}

// A window may get its title before or after it is mapped, so the two facts are gathered in
// separate sets, and whichever event completes the pair returns the window. Events that touch
// neither set leave w at 0 and skip that test.
WindowId XClient::WaitForMappedWindow(std::string_view title, ChildProcess& owner, Clock::time_point deadline) {
  Window root = DefaultRootWindow(display_);
  Atom net_wm_name = XInternAtom(display_, "_NET_WM_NAME", False);
  std::set<Window> titled, mapped;
  // A window without a readable title gives nullopt, which equals no title. Once entered, a window
  // stays in the set even if its title changes later; only its destruction removes it.
  auto check_title = [&](Window w) {
    if (NetWmName(w) == title) titled.insert(w);
  };
  for (;;) {
    // The queue must be emptied before poll below, which watches only the socket: the round trips
    // made by check_title can move events from there into Xlib's queue, where poll would not see
    // them.
    while (XPending(display_)) {
      XEvent e;
      XNextEvent(display_, &e);
      Window w = 0;
      switch (e.type) {
        case CreateNotify:
          if (e.xcreatewindow.parent != root) break;
          w = e.xcreatewindow.window;
          // Select first, then read: a title set in between still arrives as an event.
          XSelectInput(display_, w, PropertyChangeMask);
          check_title(w);
          break;
        case PropertyNotify:
          w = e.xproperty.window;
          if (e.xproperty.atom == net_wm_name) check_title(w);
          break;
        case MapNotify:
          w = e.xmap.window;
          mapped.insert(w);
          break;
        case DestroyNotify:
          titled.erase(e.xdestroywindow.window);
          mapped.erase(e.xdestroywindow.window);
          break;
        default: break;
      }
      if (w && titled.count(w) && mapped.count(w)) return w;
    }
    auto now = Clock::now();
    if (now > deadline || !owner.Running()) return 0;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    // The cast rounds down, so one is added: with 0.4 ms left the wait is 1 ms instead of a busy
    // loop of zero waits. The cap of 20 ms makes the loop check regularly whether the owner has
    // ended.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
    poll(&fd, 1, static_cast<int>(std::min<long long>(20, left)));
  }
}

std::optional<tk::Rgb> XClient::Pixel(WindowId window, int x, int y) {
  auto image = Grab(window, {x, y, 1, 1});
  if (!image) return std::nullopt;
  return image->At(0, 0);
}

// Unlike Pixel, which decodes by the visual's masks, this asks the server to look the pixel up in
// the window's colormap. The answer has 16 bits per channel and the high byte is kept, so 0xB9B9
// becomes 0xB9.
std::optional<tk::Rgb> XClient::ShownColor(WindowId window, int x, int y) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  XColor colour{};
  colour.pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  XQueryColor(display_, attributes.colormap, &colour);
  if (trap.Failed()) return std::nullopt;
  return tk::Rgb{static_cast<uint8_t>(colour.red >> 8), static_cast<uint8_t>(colour.green >> 8),
                 static_cast<uint8_t>(colour.blue >> 8)};
}

// No trap is needed, because a failed XGetImage returns null and the counting handler keeps the
// error from ending the run.
std::optional<RgbImage> XClient::Grab(WindowId window, tk::Rect part) {
  // A part reaching off the window or the screen fails (BadMatch), and so does a window gone.
  XImage* image = XGetImage(display_, window, part.x, part.y, static_cast<unsigned>(part.w),
                            static_cast<unsigned>(part.h), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  RgbImage out{part.w, part.h, std::vector<tk::Rgb>(static_cast<size_t>(part.w) * part.h)};
  Decode(image, out, 0, 0);
  XDestroyImage(image);
  return out;
}

std::optional<RgbImage> XClient::Screenshot(WindowId window) {
  auto on_screen = OnScreenPart(display_, window);
  if (!on_screen) return std::nullopt;
  const auto [size, visible] = *on_screen;
  ErrorTrap trap(display_);
  // A window grown since gives the part asked for; one shrunk below it fails (BadMatch).
  XImage* image = XGetImage(display_, window, visible.x, visible.y, static_cast<unsigned>(visible.w),
                            static_cast<unsigned>(visible.h), AllPlanes, ZPixmap);
  // The image can exist although some request failed, so it is released on this path as well.
  if (image == nullptr || trap.Failed()) {
    if (image != nullptr) XDestroyImage(image);
    return std::nullopt;
  }
  // The result has the full size of the window, and only the visible part is filled in, at its own
  // offset. With 30 columns off the left edge, the first column fetched lands in column 30, so
  // coordinates in the shot stay window-relative.
  RgbImage shot{size.width, size.height,
                std::vector<tk::Rgb>(static_cast<size_t>(size.width) * static_cast<size_t>(size.height))};
  Decode(image, shot, visible.x, visible.y);
  XDestroyImage(image);
  return shot;
}

bool XClient::SendDeleteWindow(WindowId window) {
  Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
  Atom delete_window = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  ErrorTrap trap(display_);
  Atom* listed = nullptr;
  int count = 0;
  bool takes_part = false;
  // A window that is gone and one that sets no protocols both fail here, leaving takes_part false.
  if (XGetWMProtocols(display_, window, &listed, &count)) {
    takes_part = std::find(listed, listed + count, delete_window) != listed + count;
    XFree(listed);
  }
  if (!takes_part) return false;

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(delete_window);
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window, whatever events that client selected. The check that follows also flushes the request,
  // so it has been sent by the time this returns.
  XSendEvent(display_, window, False, NoEventMask, &event);
  return !trap.Failed();
}

}  // namespace testing_support
