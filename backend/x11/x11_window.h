#pragma once
// The form's top-level X window and the back buffer it is painted into. The buffer is a pixmap on
// the server, drawn through cairo's xcb surface on Xlib's connection: the server composes the pixels
// (on its own CPU, in its own memory) and copies only the damaged rectangles to the window.
#include <X11/Xlib.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "backend/x11/x11_atoms.h"
#include "toolkit/core/form.h"

namespace backend {

class X11Window {
 public:
  // Placed on `work_area`, the part of the screen windows may use; `framed` where a window manager
  // runs, which puts a frame around it. `program` names the program to the task bar (its class hint).
  X11Window(Display* display, tk::TForm& form, const std::string& program, const X11Atoms& atoms, bool framed,
            tk::Rect work_area);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  Window Id() const { return window_; }
  Atom DeleteAtom() const { return wm_delete_; }
  // Whether the server has shown the window, so that what is put on it is seen.
  bool Exposed() const { return exposed_; }

  void Map();
  // Paints what the form reports damaged into the buffer and, once the window has been exposed,
  // puts it on the window (before that the first Expose puts the whole buffer).
  void Repaint();
  // Puts a part of the buffer again (first shown, or the server lost it), without painting.
  void PutAgain(tk::Rect r);
  // The window was resized: a new buffer, painted whole.
  void Resize(int w, int h);
  // The form was laid out anew (another density or screen): the window takes its new size, its frame
  // kept where it is unless it would then reach past `work_area`, and a new buffer is painted whole.
  void LaidOut(tk::Rect work_area);
  // The desktop's colours changed: the window's own background, and everything painted anew.
  void ColorsChanged();
  // Has the form do ahead what its first drawings would wait for, keeping what it makes (a decoded
  // picture) on the server, beside the buffer.
  void PrepareForDrawing();

 private:
  void SetProperties(const std::string& program);
  void SetIcon();
  void SetSizeHints();
  // Where the window goes for its frame's top-left to be at place_.
  tk::Point WindowPlace() const;
  void CreateBuffer(int w, int h);
  void Put(tk::Rect r);

  Display* display_;
  tk::TForm& form_;
  Visual* visual_ = nullptr;  // the screen's default one, TrueColor or DirectColor, of any depth
  int depth_ = 0;
  Colormap colormap_ = 0;  // DirectColor's straight ramps; TrueColor needs none
  Window window_ = 0;
  tk::Point place_;  // the outer frame's top-left on the screen
  bool framed_ = false;  // a window manager draws a frame around the window
  GC gc_ = nullptr;
  const X11Atoms& atoms_;
  Atom wm_delete_ = 0;
  Pixmap pixmap_ = 0;  // the back buffer, kept by the server
  cairo_surface_t* buffer_ = nullptr;
  int buffer_w_ = 0, buffer_h_ = 0;
  // Until the first Expose the server would drop what we put. The one record that the server shows
  // the window: the loop reads it as its platform's Shown.
  bool exposed_ = false;
};

}  // namespace backend
