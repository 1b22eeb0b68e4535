#pragma once
// The desktop's settings as its XSETTINGS manager publishes them (the owner of the screen's
// _XSETTINGS_S<n> selection, in the _XSETTINGS_SETTINGS property of its window), read at start over
// the program's own connection and followed while it runs: the property changing on the manager's
// window, and a new manager announcing itself on the root window (a MANAGER client message). Events
// only, no polling. A property that cannot be read or parsed whole is ignored, and so is the
// manager going away: what the desktop said last stands until it says something new.
#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>

namespace backend {

class RootEvents;
class X11Atoms;

class X11SettingsWatch {
 public:
  // Finds the manager and reads its settings: the selection's owner and the property, one round trip
  // each.
  X11SettingsWatch(Display* display, const X11Atoms& atoms, RootEvents& root_events);
  X11SettingsWatch(const X11SettingsWatch&) = delete;
  X11SettingsWatch& operator=(const X11SettingsWatch&) = delete;

  // Net/ThemeName; empty when the desktop names no theme.
  const std::string& ThemeName() const { return theme_; }
  // Xft/DPI, in whole dots per inch; none while the desktop publishes none (or -1, its default). A
  // density no screen has is ignored: the last sensible one stands.
  std::optional<int> PixelsPerInch() const { return ppi_; }

  // Called once after the theme's name, the density or both have changed while events were taken.
  void OnChanged(std::function<void()> callback) { on_changed_ = std::move(callback); }

  // Takes the events its watching brings: the root window's structure events and client messages,
  // and every event of the manager's window; false for any other event.
  bool Take(const XEvent& event);

 private:
  void FindManager();
  void ReadSettings();

  Display* display_;
  Window root_;
  Atom selection_ = 0, settings_ = 0, manager_ = 0;
  Window owner_ = 0;  // the manager's window; 0 while there is none
  std::string theme_;
  std::optional<int> ppi_;
  std::function<void()> on_changed_;
};

// Puts the system colours of the desktop's theme in use; true when they differ from those before.
bool UseThemeColors(const X11SettingsWatch& settings);

}  // namespace backend
