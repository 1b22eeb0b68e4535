#pragma once
// What the window's placement needs to know of the root window: the desktop's work area and whether a
// window manager runs. Asked for as soon as the atoms are known and read when the window is made, so
// that the replies come back with those of the requests in between rather than a round trip each.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include "toolkit/base/geometry.h"

namespace backend {

class X11Atoms;

class RootFacts {
 public:
  RootFacts(Display* display, const X11Atoms& atoms);
  ~RootFacts();
  RootFacts(const RootFacts&) = delete;
  RootFacts& operator=(const RootFacts&) = delete;

  struct Facts {
    // The part of the screen windows may use: _NET_WORKAREA (the first desktop's where there are
    // several) within the screen, else the whole screen.
    tk::Rect work_area;
    // Whether _NET_SUPPORTING_WM_CHECK names a window: without a manager nobody frames ours.
    bool window_manager = false;
  };
  // The replies, waited for the first time if they have not come yet.
  const Facts& Await();

 private:
  Display* display_;
  xcb_connection_t* connection_;
  xcb_get_property_cookie_t work_area_{}, wm_check_{};
  bool awaited_ = false;
  Facts facts_;
};

}  // namespace backend
