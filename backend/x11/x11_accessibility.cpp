#include "backend/x11/x11_accessibility.h"

#include <X11/Xatom.h>
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "toolkit/app/application.h"
#include "toolkit/core/notify.h"

namespace backend {
namespace {

// The address the accessibility bus published on the root window, if any.
std::string PublishedAddress(Display* display) {
  Atom property = XInternAtom(display, "AT_SPI_BUS", True);  // no such atom: no such property
  if (property == None) return {};
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  std::string address;
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING, &type, &format,
                         &count, &remaining, &data) == Success &&
      data && format == 8)
    address.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return address;
}

// Where the bridge module lies: both places are fixed when the program is built.
std::string ModulePath() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string dir(self, static_cast<size_t>(n));
  dir.erase(dir.rfind('/'));
  if (dir == QUIZ_BUILD_DIR) return dir + "/" QUIZ_A11Y_MODULE;
  return dir + "/" QUIZ_INSTALLED_A11Y_MODULE;
}

}  // namespace

X11Accessibility::~X11Accessibility() {
  if (!bridge_) return;
  tk::a11y::SetObserver(nullptr);
  delete bridge_;  // the module stays loaded: nothing of it may run after this, and unloading saves nothing
}

void X11Accessibility::Start() {
  if (started_) return;
  started_ = true;
  std::string address = PublishedAddress(display_);
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address.empty() && !(session && *session)) return;

  std::string path = ModulePath();
  // A missing or unloadable module means a program without accessibility, as before; nothing to say.
  void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return;
  auto open = reinterpret_cast<tk::a11y::OpenBridgeFunction>(dlsym(module, tk::a11y::kOpenBridgeSymbol));
  bridge_ = open ? open(tk::a11y::kBridgeVersion, this, address.empty() ? nullptr : address.c_str()) : nullptr;
  if (!bridge_) {
    dlclose(module);
    return;
  }
  tk::a11y::SetObserver(bridge_);
  // Whatever a client asks first, the focus is told as it is now.
  tk::a11y::NotifyFocus(form_.ActiveControl());
}

void X11Accessibility::Flush() {
  if (bridge_) bridge_->Flush();
}

void X11Accessibility::WindowMoved() {
  origin_.reset();
  if (bridge_) bridge_->BoundsChanged(form_.Accessible());
}

void X11Accessibility::WaitForDisplay() {
  for (;;) {
    pollfd fds[4] = {{ConnectionNumber(display_), POLLIN, 0}};
    int n = 1 + (bridge_ ? bridge_->PollFds(fds + 1, 3) : 0);
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bool bridge_ready = false;
    for (int i = 1; i < n; ++i) bridge_ready = bridge_ready || fds[i].revents != 0;
    if (bridge_ready) bridge_->Dispatch();
    // Back to the loop: the display has input, or what the bridge did needs painting and telling.
    return;
  }
}

tk::a11y::Node& X11Accessibility::Root() { return tk::Application->Accessible(); }

tk::Point X11Accessibility::ClientOriginOnScreen(const tk::a11y::Node&) {
  if (!origin_) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    origin_ = tk::Point{x, y};
  }
  return *origin_;
}

}  // namespace backend
