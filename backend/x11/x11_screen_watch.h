#pragma once
// What a window on this display is laid out for, read at start and followed while the program runs:
// - the density: the Xft.dpi resource (the root window's RESOURCE_MANAGER, what xrdb sets), else
//   the settings manager's Xft/DPI, else 96. Where both are set, the resource wins: it is the older
//   convention, and the one users set by hand;
// - the screen's size: the root window's, resized when RandR changes the screen;
// - the work area: _NET_WORKAREA (the first desktop's), else the whole screen.
// Events only: the root window's property changes and its structure. A density no screen has is
// ignored (the last sensible one stands), as is a work area that lies off the screen.
#include <X11/Xlib.h>

#include <optional>

#include "toolkit/base/placement.h"

namespace backend {

class RootEvents;
class RootFacts;
class X11Atoms;
class X11SettingsWatch;

class X11ScreenWatch {
 public:
  // The work area as the root's facts found it, the resources as they came with the connection.
  X11ScreenWatch(Display* display, const X11SettingsWatch& settings, const X11Atoms& atoms, RootFacts& root,
                 RootEvents& root_events);
  X11ScreenWatch(const X11ScreenWatch&) = delete;
  X11ScreenWatch& operator=(const X11ScreenWatch&) = delete;

  const tk::ScreenInfo& Screen() const { return screen_; }

  // Follows what any event says of the root window: true when that changed what Screen() says. The
  // event is left for others too.
  bool Follow(const XEvent& event);
  // The settings manager published anew: true when that changed what Screen() says.
  bool SettingsChanged();

 private:
  bool Update();

  Display* display_;
  const X11SettingsWatch& settings_;
  Window root_;
  Atom work_area_atom_ = 0;
  tk::Size size_;
  tk::Rect work_area_;              // as published; empty while there is none
  std::optional<int> resource_ppi_;  // the Xft.dpi resource
  tk::ScreenInfo screen_;
};

}  // namespace backend
