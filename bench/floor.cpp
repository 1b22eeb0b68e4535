// The floor of the quiz's start-up: only what no implementation of its first frame can skip. It opens
// the display, creates and maps a window of the same size, place and title, decodes the built-in
// picture while the server maps the window, puts the picture on it when first exposed (the server
// fills the background colour itself), and ends on WM_DELETE_WINDOW. No fonts, no controls.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "resources/built_in.h"
#include "tests/support/quiz_facts.h"
#include "backend/jpeg/jpeg_decoder.h"

namespace {

using testing_support::kQuizTitle;
// Where the quiz's client area lies without a window manager: its frame's corner plus the frame.
constexpr int kX = 137, kY = 150, kWidth = testing_support::kClientWidth, kHeight = testing_support::kClientHeight;
constexpr unsigned long kBackground =
    testing_support::kBackground.r << 16 | testing_support::kBackground.g << 8 | testing_support::kBackground.b;
constexpr tk::Rect kPicture = testing_support::kPictureFrame;

void SetTitle(Display* d, Window w) {
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(kQuizTitle), std::strlen(kQuizTitle));
  XTextProperty legacy{};
  char* list[] = {const_cast<char*>(kQuizTitle)};
  if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &legacy) >= Success) {
    XSetWMName(d, w, &legacy);
    XFree(legacy.value);
  }
}

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "floor: cannot open the display\n");
    return 1;
  }
  int screen = DefaultScreen(d);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = kBackground;
  attributes.event_mask = ExposureMask;
  Window w = XCreateWindow(d, RootWindow(d, screen), kX, kY, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  SetTitle(d, w);
  Atom wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &wm_delete, 1);
  XMapWindow(d, w);
  XFlush(d);

  // The server maps meanwhile.
  jpeg::GrayImage gray = jpeg::DecodeJpegGray(quiz::BuiltInResources().Find("picture.jpg"), "picture.jpg");
  int pw = std::min(kPicture.w, gray.width), ph = std::min(kPicture.h, gray.height);
  std::vector<std::uint32_t> pixels(static_cast<size_t>(pw) * ph);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) pixels[y * pw + x] = gray.pixels[y * gray.stride + x] * 0x010101u;
  XImage* image = XCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                               pw, ph, 32, pw * 4);
  GC gc = XCreateGC(d, w, 0, nullptr);

  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == Expose && e.xexpose.count == 0) {
      XPutImage(d, w, gc, image, 0, 0, kPicture.x, kPicture.y, pw, ph);
      XFlush(d);
    } else if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == wm_delete) {
      break;
    }
  }
  image->data = nullptr;  // the vector owns the pixels
  XDestroyImage(image);
  XFreeGC(d, gc);
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  return 0;
}
