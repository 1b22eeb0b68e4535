#include "backend/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <errno.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "backend/x11/compound_text.h"
#include "backend/x11/window_icon.h"
#include "toolkit/base/placement.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/system_colors.h"

namespace backend {
namespace {

// Every atom the window uses, asked for in one round trip rather than one each.
enum AtomIndex {
  kWmCheck, kUtf8String, kNetWmName, kNetWmIconName, kWmProtocols, kWmDelete, kNetWmPid, kNetWmIcon, kCompoundText,
  kNetFrameExtents
};
const char* const kAtomNames[] = {"_NET_SUPPORTING_WM_CHECK", "UTF8_STRING",     "_NET_WM_NAME",
                                  "_NET_WM_ICON_NAME",        "WM_PROTOCOLS",    "WM_DELETE_WINDOW",
                                  "_NET_WM_PID",              "_NET_WM_ICON",    "COMPOUND_TEXT",
                                  "_NET_FRAME_EXTENTS"};
constexpr int kAtomCount = sizeof kAtomNames / sizeof kAtomNames[0];

// Whether a window manager runs; without one nobody draws a frame around our window.
bool WindowManagerRunning(Display* d, Atom check) {
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                  &remaining, &data) == Success &&
               count == 1;
  if (data) XFree(data);
  return found;
}

// The frame the window manager has put around `window` (_NET_FRAME_EXTENTS), else the one we assume.
tk::FrameExtents FrameOf(Display* d, Window window, Atom extents) {
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  tk::FrameExtents frame = tk::kDefaultFrame;
  if (XGetWindowProperty(d, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) ==
          Success &&
      type == XA_CARDINAL && format == 32 && count == 4) {
    // Xlib hands 32-bit items over as longs; they say left, right, top, bottom.
    const long* v = reinterpret_cast<const long*>(data);
    frame = {static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3])};
  }
  if (data) XFree(data);
  return frame;
}

// The task bar's name for us: the executable's file name cut at its first dot.
std::string ApplicationName() {
  std::string name = program_invocation_short_name;
  return name.substr(0, name.find('.'));
}

// What the server fills newly exposed parts of the window with before we paint them: the form's colour.
unsigned long BackgroundPixel(const tk::TForm& form) {
  tk::Rgb bg = tk::ColorToRgb(form.Color());
  return (bg.r << 16) | (bg.g << 8) | bg.b;
}

}  // namespace

X11Window::X11Window(Display* display, tk::TForm& form, tk::Rect work_area) : display_(display), form_(form) {
  atoms_.resize(kAtomCount);
  XInternAtoms(display, const_cast<char**>(kAtomNames), kAtomCount, False, atoms_.data());
  int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  if (DefaultDepth(display, screen) != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
      visual->blue_mask != 0xFF)
    throw std::runtime_error("the display must offer a 24-bit TrueColor visual");

  // Placed where designed, the frame's top-left at the form's Left/Top, unless the frame would then
  // reach past the work area: a larger density or a smaller screen must not hide the exit button.
  place_ = tk::PlaceInWorkArea(form.BoundsRect(), work_area);
  framed_ = WindowManagerRunning(display, atoms_[kWmCheck]);
  auto [x, y] = WindowPlace();
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BackgroundPixel(form);
  attributes.bit_gravity = NorthWestGravity;  // on resize the server keeps what is drawn in place
  attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                          PointerMotionMask | KeyPressMask | FocusChangeMask;
  window_ = XCreateWindow(display, RootWindow(display, screen), x, y, form.ClientWidth(), form.ClientHeight(), 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWBitGravity | CWEventMask,
                          &attributes);
  gc_ = XCreateGC(display, window_, 0, nullptr);
  SetProperties();
  SetIcon();
  CreateBuffer(form.ClientWidth(), form.ClientHeight());
}

X11Window::~X11Window() {
  form_.ReleaseDrawing();  // what it keeps on the server goes with the window, before the display
  if (buffer_) cairo_surface_destroy(buffer_);
  if (pixmap_) XFreePixmap(display_, pixmap_);
  if (gc_) XFreeGC(display_, gc_);
  if (window_) XDestroyWindow(display_, window_);
}

void X11Window::PrepareForDrawing() {
  cairo_t* cr = cairo_create(buffer_);
  {
    tk::TCanvas like(cr, {});
    form_.PrepareForDrawing(&like);
  }
  cairo_destroy(cr);
}

void X11Window::SetProperties() {
  const std::string& title = form_.Caption();
  XTextProperty legacy{};
  std::optional<LegacyText> encoded = EncodeLegacyText(title);
  if (encoded) {
    legacy.value = reinterpret_cast<unsigned char*>(encoded->bytes.data());
    legacy.encoding = encoded->compound ? atoms_[kCompoundText] : XA_STRING;
    legacy.format = 8;
    legacy.nitems = encoded->bytes.size();
    XSetWMName(display_, window_, &legacy);
    XSetWMIconName(display_, window_, &legacy);
  } else {
    char* list[] = {const_cast<char*>(title.c_str())};
    if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &legacy) >= Success) {
      XSetWMName(display_, window_, &legacy);
      XSetWMIconName(display_, window_, &legacy);
      XFree(legacy.value);
    }
  }
  for (AtomIndex property : {kNetWmName, kNetWmIconName})
    XChangeProperty(display_, window_, atoms_[property], atoms_[kUtf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));

  std::string app = ApplicationName();
  XClassHint class_hint{app.data(), app.data()};
  XSetClassHint(display_, window_, &class_hint);

  SetSizeHints();

  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display_, window_, &hints);

  wm_delete_ = atoms_[kWmDelete];
  XChangeProperty(display_, window_, atoms_[kWmProtocols], XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&wm_delete_), 1);

  long pid = getpid();
  XChangeProperty(display_, window_, atoms_[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
}

void X11Window::SetSizeHints() {
  XSizeHints size{};
  size.flags = USPosition | USSize | PWinGravity;
  size.x = place_.x;
  size.y = place_.y;
  size.width = form_.ClientWidth();
  size.height = form_.ClientHeight();
  size.win_gravity = NorthWestGravity;
  XSetWMNormalHints(display_, window_, &size);
}

tk::Point X11Window::WindowPlace() const {
  // Without a window manager there is no frame, so the client area goes where it would sit inside one.
  if (framed_) return place_;
  return {place_.x + tk::kDefaultFrame.left, place_.y + tk::kDefaultFrame.top};
}

void X11Window::SetIcon() {
  const tk::ResourceRef& icon = form_.Icon();
  if (icon.bytes.empty()) return;
  std::vector<unsigned long> property = NetWmIcon(icon.name, icon.bytes);
  if (property.empty()) return;
  XChangeProperty(display_, window_, atoms_[kNetWmIcon], XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(property.data()), static_cast<int>(property.size()));
}

void X11Window::CreateBuffer(int w, int h) {
  if (buffer_) cairo_surface_destroy(buffer_);
  if (pixmap_) XFreePixmap(display_, pixmap_);
  buffer_w_ = std::max(w, 1);
  buffer_h_ = std::max(h, 1);
  int screen = DefaultScreen(display_);
  pixmap_ = XCreatePixmap(display_, window_, buffer_w_, buffer_h_, DefaultDepth(display_, screen));
  buffer_ = cairo_xlib_surface_create(display_, pixmap_, DefaultVisual(display_, screen), buffer_w_, buffer_h_);
  if (cairo_surface_status(buffer_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("could not create the window's buffer");
}

void X11Window::Map() { XMapWindow(display_, window_); }

void X11Window::Repaint() {
  std::vector<tk::Rect> damage = form_.PaintDamage(buffer_);
  if (exposed_)
    for (const tk::Rect& r : damage) Put(r);
}

void X11Window::PutAgain(tk::Rect r) {
  exposed_ = true;
  Put(r);
}

void X11Window::Put(tk::Rect r) {
  r = r.Intersect({0, 0, buffer_w_, buffer_h_});
  if (r.Empty()) return;
  XCopyArea(display_, pixmap_, window_, gc_, r.x, r.y, r.w, r.h, r.x, r.y);
}

void X11Window::Resize(int w, int h) {
  if (w == buffer_w_ && h == buffer_h_) return;
  CreateBuffer(w, h);
  form_.SetClientSize(w, h);
  form_.InvalidateFormRect({0, 0, w, h});
}

void X11Window::LaidOut(tk::Rect work_area) {
  // Where the frame is now (the pupil may have moved it): it stays there unless it would reach past
  // the work area at its new size.
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  tk::FrameExtents e = framed_ ? FrameOf(display_, window_, atoms_[kNetFrameExtents]) : tk::kDefaultFrame;
  int w = form_.ClientWidth(), h = form_.ClientHeight();
  tk::Rect frame{x - e.left, y - e.top, w + e.left + e.right, h + e.top + e.bottom};
  place_ = tk::PlaceInWorkArea(frame, work_area);
  SetSizeHints();
  if (place_ == tk::Point{frame.x, frame.y}) {
    XResizeWindow(display_, window_, w, h);
  } else {
    tk::Point at = WindowPlace();
    XMoveResizeWindow(display_, window_, at.x, at.y, w, h);
  }
  CreateBuffer(w, h);
  form_.InvalidateFormRect({0, 0, buffer_w_, buffer_h_});
}

void X11Window::ColorsChanged() {
  XSetWindowBackground(display_, window_, BackgroundPixel(form_));
  form_.InvalidateFormRect({0, 0, buffer_w_, buffer_h_});
}

}  // namespace backend
