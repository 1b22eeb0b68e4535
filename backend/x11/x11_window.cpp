#include "backend/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/Xlib-xcb.h>
#include <cairo-xcb.h>
#include <unistd.h>

#include <bit>
#include <optional>
#include <stdexcept>
#include <string>

#include "backend/x11/compound_text.h"
#include "backend/x11/visual_pixel.h"
#include "backend/x11/window_icon.h"
#include "backend/x11/window_property.h"
#include "toolkit/base/placement.h"
#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/system_colors.h"

namespace backend {
namespace {

// The frame the window manager has put around `window` (_NET_FRAME_EXTENTS); none where it says nothing.
std::optional<tk::FrameExtents> FrameOf(Display* d, Window window, Atom extents) {
  std::optional<std::vector<long>> v = ReadLongsProperty(d, window, extents, XA_CARDINAL, 4);
  if (!v) return std::nullopt;
  // They say left, right, top, bottom.
  return tk::FrameExtents{static_cast<int>((*v)[0]), static_cast<int>((*v)[2]), static_cast<int>((*v)[1]),
                          static_cast<int>((*v)[3])};
}


ChannelMasks MasksOf(const Visual* visual) { return {visual->red_mask, visual->green_mask, visual->blue_mask}; }

// What the server fills newly exposed parts of the window with before we paint them: the form's colour.
unsigned long BackgroundPixel(const tk::TForm& form, const Visual* visual) {
  return PixelOf(tk::ColorToRgb(form.Color()), MasksOf(visual));
}

// The visual as the connection's set-up describes it, which cairo's surface takes.
xcb_visualtype_t* SetUpVisual(xcb_connection_t* connection, int screen, VisualID id) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; screen > 0 && screens.rem; --screen) xcb_screen_next(&screens);
  for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths))
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
      if (visuals.data->visual_id == id) return visuals.data;
  return nullptr;
}

// A DirectColor visual looks each channel of a pixel up in the colormap: ours holds straight ramps,
// so that a pixel means what the visual's masks say, as on TrueColor.
Colormap StraightRamps(Display* d, Window root, Visual* visual) {
  Colormap map = XCreateColormap(d, root, visual, AllocAll);
  std::vector<XColor> cells;
  for (unsigned long mask : {visual->red_mask, visual->green_mask, visual->blue_mask}) {
    int shift = std::countr_zero(mask);
    unsigned long max = mask >> shift;
    char flag = mask == visual->red_mask ? DoRed : mask == visual->green_mask ? DoGreen : DoBlue;
    for (unsigned long i = 0; i <= max; ++i) {
      XColor cell{};
      cell.pixel = i << shift;
      cell.red = cell.green = cell.blue = static_cast<unsigned short>(i * 65535 / max);
      cell.flags = flag;
      cells.push_back(cell);
    }
  }
  XStoreColors(d, map, cells.data(), static_cast<int>(cells.size()));
  return map;
}

}  // namespace

X11Window::X11Window(Display* display, tk::TForm& form, const std::string& program, const X11Atoms& atoms,
                     bool framed, tk::Rect work_area)
    : display_(display), form_(form), framed_(framed), atoms_(atoms) {
  int screen = DefaultScreen(display);
  visual_ = DefaultVisual(display, screen);
  depth_ = DefaultDepth(display, screen);
  std::string unsupported = UnsupportedVisual(visual_->c_class, depth_, MasksOf(visual_));
  if (!unsupported.empty()) throw std::runtime_error(unsupported);

  // Placed where designed, the frame's top-left at the form's Left/Top, unless the frame would then
  // reach past the work area: a larger density or a smaller screen must not hide the exit button.
  place_ = tk::PlaceInWorkArea(form.BoundsRect(), work_area);
  auto [x, y] = WindowPlace();
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BackgroundPixel(form, visual_);
  attributes.bit_gravity = NorthWestGravity;  // on resize the server keeps what is drawn in place
  attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                          PointerMotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask;
  unsigned long which = CWBackPixel | CWBitGravity | CWEventMask;
  if (visual_->c_class == DirectColor) {
    colormap_ = StraightRamps(display, RootWindow(display, screen), visual_);
    attributes.colormap = colormap_;
    which |= CWColormap;
  }
  window_ = XCreateWindow(display, RootWindow(display, screen), x, y, form.ClientWidth(), form.ClientHeight(), 0,
                          CopyFromParent, InputOutput, CopyFromParent, which, &attributes);
  gc_ = XCreateGC(display, window_, 0, nullptr);
  SetProperties(program);
  SetIcon();
  CreateBuffer(form.ClientWidth(), form.ClientHeight());
}

X11Window::~X11Window() {
  form_.ReleaseDrawing();  // what it keeps on the server goes with the window, before the display
  if (buffer_) cairo_surface_destroy(buffer_);
  if (pixmap_) XFreePixmap(display_, pixmap_);
  if (gc_) XFreeGC(display_, gc_);
  if (window_) XDestroyWindow(display_, window_);
  if (colormap_) XFreeColormap(display_, colormap_);
}

void X11Window::PrepareForDrawing() {
  tk::ContextPtr cr(cairo_create(buffer_));
  tk::TCanvas like(cr.get(), {});
  form_.PrepareForDrawing(&like);
}

void X11Window::SetProperties(const std::string& program) {
  const std::string& title = form_.Caption();
  XTextProperty legacy{};
  std::optional<LegacyText> encoded = EncodeLegacyText(title);
  if (encoded) {
    legacy.value = reinterpret_cast<unsigned char*>(encoded->bytes.data());
    legacy.encoding = encoded->compound ? atoms_[AtomName::kCompoundText] : XA_STRING;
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
  for (AtomName property : {AtomName::kNetWmName, AtomName::kNetWmIconName})
    XChangeProperty(display_, window_, atoms_[property], atoms_[AtomName::kUtf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));

  std::string app = program;
  XClassHint class_hint{app.data(), app.data()};
  XSetClassHint(display_, window_, &class_hint);

  SetSizeHints();

  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display_, window_, &hints);

  wm_delete_ = atoms_[AtomName::kWmDelete];
  XChangeProperty(display_, window_, atoms_[AtomName::kWmProtocols], XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&wm_delete_), 1);

  long pid = getpid();
  XChangeProperty(display_, window_, atoms_[AtomName::kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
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
  return {place_.x + form_.Frame().left, place_.y + form_.Frame().top};
}

void X11Window::SetIcon() {
  const tk::ResourceRef& icon = form_.Icon();
  if (icon.bytes.empty()) return;
  std::vector<unsigned long> property = NetWmIcon(icon.name, icon.bytes);
  if (property.empty()) return;
  XChangeProperty(display_, window_, atoms_[AtomName::kNetWmIcon], XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(property.data()), static_cast<int>(property.size()));
}

void X11Window::CreateBuffer(int w, int h) {
  if (buffer_) cairo_surface_destroy(buffer_);
  if (pixmap_) XFreePixmap(display_, pixmap_);
  buffer_w_ = std::max(w, 1);
  buffer_h_ = std::max(h, 1);
  pixmap_ = XCreatePixmap(display_, window_, buffer_w_, buffer_h_, depth_);
  // Through cairo's xcb surface: it asks the server what it needs (the rendering extension, its
  // formats, shared memory) in a few pipelined round trips, where its Xlib surface waits on each.
  xcb_connection_t* connection = XGetXCBConnection(display_);
  buffer_ = cairo_xcb_surface_create(connection, static_cast<xcb_drawable_t>(pixmap_),
                                     SetUpVisual(connection, DefaultScreen(display_), XVisualIDFromVisual(visual_)),
                                     buffer_w_, buffer_h_);
  if (cairo_surface_status(buffer_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("could not create the window's buffer");
}

void X11Window::Map() { XMapWindow(display_, window_); }

void X11Window::Repaint() {
  std::vector<tk::Rect> damage = form_.PaintDamage(buffer_);
  cairo_surface_flush(buffer_);  // cairo's requests before ours that copy what they drew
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
  // The frame as the window manager reports it, once it has; the form keeps it.
  if (framed_)
    if (std::optional<tk::FrameExtents> reported = FrameOf(display_, window_, atoms_[AtomName::kNetFrameExtents]))
      form_.SetFrame(*reported);
  tk::FrameExtents e = form_.Frame();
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
  XSetWindowBackground(display_, window_, BackgroundPixel(form_, visual_));
  form_.InvalidateFormRect({0, 0, buffer_w_, buffer_h_});
}

}  // namespace backend
