#pragma once
// A test's own connection to the X display the program under test runs on: finding the program's
// window by its title, reading its properties and pixels, and closing it as a window manager would.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "rgb_image.h"

struct _XDisplay;  // Xlib's Display; Xlib's macros (None, Bool, Status...) stay out of the tests

namespace e2e {

using WindowId = unsigned long;

// Long enough for a cold start on a loaded CI machine; only ever reached when something is wrong.
inline constexpr Clock::duration kDeadline = std::chrono::seconds(20);

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Size& s) {
    return out << s.width << " x " << s.height;
  }
};

struct Place {
  int x = 0;
  int y = 0;
  friend bool operator==(const Place&, const Place&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Place& p) { return out << p.x << "," << p.y; }
};

class XSession {
 public:
  // Connects to $DISPLAY; check connected() before use.
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool connected() const { return display_ != nullptr; }
  std::string display_name() const;

  // Waits until a viewable window whose _NET_WM_NAME is exactly `title` exists, walking the whole
  // window tree (the window may sit inside a window manager's frame). With `owner`, windows that
  // name another process in _NET_WM_PID are passed over, and the wait ends early if it exits.
  testing::AssertionResult WaitForWindow(std::string_view title, WindowId* found,
                                         ChildProcess* owner = nullptr, Clock::duration timeout = kDeadline);

  std::optional<std::string> NetWmName(WindowId window);  // UTF-8, as a window manager shows it
  std::optional<std::string> WmName(WindowId window);     // converted to UTF-8 from any encoding
  std::optional<Size> ClientSize(WindowId window);
  // The window's top-left corner on the screen.
  std::optional<Place> ScreenPlace(WindowId window);

  // What a desktop sets up before programs start: X resources on the root window, as xrdb puts
  // them (e.g. "Xft.dpi: 120\n"), and the work area a window manager announces (_NET_WORKAREA).
  void SetResources(const std::string& resources);
  void SetWorkArea(int x, int y, int width, int height);

  // A string property of the root window (as a desktop publishes its accessibility bus there).
  std::optional<std::string> RootProperty(const char* name);
  void SetRootProperty(const char* name, const std::string& value);
  void DeleteRootProperty(const char* name);

  // Window-relative pixels. Parts of the window off the screen read as nothing / black.
  std::optional<Rgb> Pixel(WindowId window, int x, int y);
  std::optional<RgbImage> Screenshot(WindowId window);

  testing::AssertionResult WaitForPixel(WindowId window, int x, int y, Rgb expected,
                                        Clock::duration timeout = kDeadline, int tolerance = 0);
  // Waits until the window shows more than one colour: it has been mapped and drawn at least once.
  testing::AssertionResult WaitUntilPainted(WindowId window, Clock::duration timeout = kDeadline);

  // Asks the window to close the way a window manager's close button does: a WM_PROTOCOLS client
  // message carrying WM_DELETE_WINDOW. Fails if the window does not take part in that protocol
  // (a window manager would then kill the client instead).
  testing::AssertionResult SendDeleteWindow(WindowId window);

 private:
  std::vector<WindowId> AllWindows();
  std::optional<std::vector<unsigned char>> Property(WindowId window, const char* name, unsigned long* type);
  bool Viewable(WindowId window);

  _XDisplay* display_ = nullptr;
};

}  // namespace e2e
