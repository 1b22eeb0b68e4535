#pragma once
// The desktop beneath the control library, over Xlib.
//
// Implemented: one top-level window per run at the form's designed size, at its designed place unless
// it would then reach past the desktop's work area (_NET_WORKAREA, else the screen); its title as
// UTF-8 (_NET_WM_NAME) and legacy WM_NAME; the close box as WM_DELETE_WINDOW; the class hint from the
// executable's name; the form's icon (_NET_WM_ICON); mouse input; keys as key symbols, which every
// keyboard layout delivers (no input method: our controls take commands, not typed text, and opening
// one costs 8 ms and half a MiB at the first key); the window laid out for the screen's density (the
// Xft.dpi resource, else the desktop's XSETTINGS Xft/DPI, else 96) and to fit its work area, and laid
// out again when either changes while running; the system colours of the desktop's theme as XSETTINGS
// names it (high contrast or standard), followed while running; repaint of damaged rectangles only,
// into a back buffer on the server that Expose events are served from; an event loop that blocks
// while nothing happens; a clear message and a prompt exit when the display connection is lost.
// Any TrueColor or DirectColor default visual (16, 24, 30 bits, any channel order) is drawn on to its
// precision; other visuals (8-bit PseudoColor, gray) are refused in one line. Few round trips for a
// remote display: before the first frame only the connection's own, one for every atom, one for the
// root window's facts, and cairo's pipelined queries; none for an answer, a key or a repaint (the
// keyboard map is fetched once the first frame is up; Xlib's keyboard extension is left unused).
// Missing: several windows at once, drag and drop, clipboard, text input through an input method, and
// visuals other than TrueColor and DirectColor.
#include <functional>
#include <memory>
#include <string>

#include "toolkit/app/application.h"

namespace backend {

class RootEvents;
class RootFacts;
class X11Atoms;
class X11ScreenWatch;
class X11SettingsWatch;

class X11Desktop : public tk::Desktop {
 public:
  using Stage = tk::RunStage;
  using StageObserver = tk::RunStageObserver;

  // Null, with `error` set to one clear line, when no display can be opened.
  static std::unique_ptr<X11Desktop> Open(std::string* error, StageObserver observe = {});
  ~X11Desktop() override;

  int PixelsPerInch() const override;
  tk::Rect WorkArea() const override;
  void Run(tk::TForm& form, tk::TApplication& application) override;

 private:
  struct Connection;
  explicit X11Desktop(std::unique_ptr<Connection> connection);
  void Reached(Stage stage) const {
    if (observe_) observe_(stage);
  }
  std::unique_ptr<Connection> connection_;
  StageObserver observe_;
  std::unique_ptr<X11Atoms> atoms_;
  std::unique_ptr<RootEvents> root_events_;
  std::unique_ptr<RootFacts> root_facts_;  // before the connection closes
  std::unique_ptr<X11SettingsWatch> settings_;  // before the connection closes
  std::unique_ptr<X11ScreenWatch> screen_;      // before the settings it reads
};

}  // namespace backend
