#pragma once
// A test's or a benchmark's own connection to the X display the program under test runs on: finding
// the program's window, reading its properties and pixels, and closing it as a window manager would.
// The program's windows come and go while we look: a request that fails means "not there (yet)".
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/picture.h"
#include "toolkit/base/geometry.h"

struct _XDisplay;  // Xlib's Display; Xlib's macros (None, Bool, Status...) stay out of the callers

namespace testing_support {

using WindowId = unsigned long;

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << " x " << s.height; }
};

struct Place {
  int x = 0;
  int y = 0;
  friend bool operator==(const Place&, const Place&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Place& p) { return out << p.x << "," << p.y; }
};

class XClient {
 public:
  // Connects to $DISPLAY; check connected() before use. Programs we start do not inherit the connection.
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool connected() const { return display_ != nullptr; }
  std::string display_name() const;

  // Every window below the root, frames of a window manager and their insides included.
  std::vector<WindowId> AllWindows();
  std::optional<std::string> NetWmName(WindowId window);  // UTF-8, as a window manager shows it
  std::optional<std::string> WmName(WindowId window);     // converted to UTF-8 from any encoding
  std::optional<long> NetWmPid(WindowId window);
  // _NET_WM_ICON: width, height, then premultiplied ARGB pixels, one in each long.
  std::optional<std::vector<unsigned long>> NetWmIcon(WindowId window);
  std::optional<Size> ClientSize(WindowId window);
  // The screen's size as it is now (the root window's, which RandR may change).
  Size ScreenSize();
  // The window's top-left corner on the screen.
  std::optional<Place> ScreenPlace(WindowId window);
  bool Viewable(WindowId window);

  // What a desktop sets up before programs start: X resources on the root window, as xrdb puts
  // them (e.g. "Xft.dpi: 120\n"), and the work area a window manager announces (_NET_WORKAREA).
  void SetResources(const std::string& resources);
  void SetWorkArea(int x, int y, int width, int height);

  // The window owning a selection (e.g. "_XSETTINGS_S0", held by the desktop's settings manager); 0 when none.
  WindowId SelectionOwner(const char* selection);

  // For timing a start: call WatchRoot before starting the program, then WaitForMappedWindow reacts
  // to the root's CreateNotify/MapNotify and the new windows' PropertyNotify as they come, and gives
  // the first top-level window mapped with _NET_WM_NAME `title`; 0 at the deadline or once `owner`
  // has ended.
  void WatchRoot();
  WindowId WaitForMappedWindow(std::string_view title, ChildProcess& owner, Clock::time_point deadline);

  // Window-relative pixels. Parts of the window off the screen read as nothing / black.
  std::optional<tk::Rgb> Pixel(WindowId window, int x, int y);
  // The colour a pixel shows as the window's colormap has it: where a DirectColor visual's colormap
  // could say otherwise than the visual's masks.
  std::optional<tk::Rgb> ShownColor(WindowId window, int x, int y);
  std::optional<RgbImage> Screenshot(WindowId window);
  // A part of the window that lies wholly on the screen.
  std::optional<RgbImage> Grab(WindowId window, tk::Rect part);

  // Asks the window to close the way a window manager's close button does: a WM_PROTOCOLS client
  // message carrying WM_DELETE_WINDOW. False if the window does not take part in that protocol (a
  // window manager would then kill the client instead) or is gone.
  bool SendDeleteWindow(WindowId window);

 private:
  std::optional<std::vector<unsigned char>> Property(WindowId window, const char* name, unsigned long* type);

  _XDisplay* display_ = nullptr;
};

}  // namespace testing_support
