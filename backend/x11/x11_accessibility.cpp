#include "backend/x11/x11_accessibility.h"

#include <X11/Xatom.h>

#include <cstdlib>

#include "backend/atspi/loader/bridge_loader.h"
#include "backend/x11/root_events.h"
#include "backend/x11/window_property.h"
#include "toolkit/core/notify.h"

namespace backend {

X11Accessibility::~X11Accessibility() {
  if (!bridge_) return;
  tk::a11y::SetObserver(nullptr);
  delete bridge_;
}

std::string X11Accessibility::PublishedAddress() {
  return ReadBytesProperty(display_, DefaultRootWindow(display_), bus_property_, XA_STRING, 4096).value_or("");
}

void X11Accessibility::Start() {
  if (started_) return;
  started_ = true;
  // Watched from now on, so that a bus published later is noticed; the atom is made if nobody has yet.
  bus_property_ = XInternAtom(display_, "AT_SPI_BUS", False);
  root_events_.Watch(PropertyChangeMask);
  std::string address = PublishedAddress();
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* given = std::getenv("AT_SPI_BUS_ADDRESS");  // a sandbox's
  if (!address.empty() || (session && *session) || (given && *given)) Load(address);
}

void X11Accessibility::Load(const std::string& address) {
  bridge_ = atspi::LoadBridge(*this);
  if (!bridge_) {
    load_failed_ = true;  // not tried again: it would fail the same way
    return;
  }
  tk::a11y::SetObserver(bridge_);
  bridge_->BusPublished(address.c_str());  // the bridge starts looking
  // Whatever a client asks first, the focus is told as it is now.
  tk::a11y::NotifyFocus(form_.ActiveControl());
}

void X11Accessibility::RootPropertyChanged(const XPropertyEvent& event) {
  if (!started_ || event.atom != bus_property_) return;
  std::string address = PublishedAddress();
  if (bridge_) bridge_->BusPublished(address.c_str());
  else if (!address.empty() && !load_failed_) Load(address);
}

void X11Accessibility::Flush() {
  if (bridge_) bridge_->Flush();
}

DescriptorSet::Range X11Accessibility::AddDescriptors(DescriptorSet& set) {
  if (!bridge_) return {};
  return set.AddUpTo(4, [&](pollfd* fds, int capacity) { return bridge_->PollFds(fds, capacity); });
}

void X11Accessibility::Dispatch() {
  if (bridge_) bridge_->Dispatch();
}

void X11Accessibility::WindowMoved() {
  origin_.reset();
  if (bridge_) bridge_->Changed();  // the window's place on the screen is told from the new origin
}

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
