#include "backend/x11/x11_screen_watch.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <string>

#include "backend/x11/root_events.h"
#include "backend/x11/root_facts.h"
#include "backend/x11/window_property.h"
#include "backend/x11/x11_atoms.h"
#include "backend/x11/x11_settings_watch.h"

namespace backend {
namespace {

// Far more than a desktop's resources take; beyond it they are not read.
constexpr long kMostResourceBytes = 1024 * 1024;

// The Xft.dpi resource in a resource text: none where it is not set, `was` where it is nonsense.
std::optional<int> DensityOfResources(const char* resources, std::optional<int> was) {
  if (!resources) return std::nullopt;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  std::optional<int> dpi;
  char* type = nullptr;
  XrmValue value{};
  if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = tk::SensibleDensity(std::atof(value.addr));
    if (!dpi) dpi = was;
  }
  if (db) XrmDestroyDatabase(db);
  return dpi;
}

// The root window's RESOURCE_MANAGER as it is now (Xlib's copy is the one the connection began with).
std::string ResourcesNow(Display* display, Window root) {
  return ReadBytesProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, kMostResourceBytes).value_or("");
}

// _NET_WORKAREA's first desktop; empty where it is not published whole.
tk::Rect PublishedWorkArea(Display* display, Window root, Atom atom) {
  std::optional<std::vector<long>> v = ReadLongsProperty(display, root, atom, XA_CARDINAL, 4);
  if (!v) return {};
  return {static_cast<int>((*v)[0]), static_cast<int>((*v)[1]), static_cast<int>((*v)[2]), static_cast<int>((*v)[3])};
}

}  // namespace

X11ScreenWatch::X11ScreenWatch(Display* display, const X11SettingsWatch& settings, const X11Atoms& atoms,
                               RootFacts& root, RootEvents& root_events)
    : display_(display), settings_(settings), root_(DefaultRootWindow(display)) {
  root_events.Watch(PropertyChangeMask | StructureNotifyMask);
  int screen = DefaultScreen(display);
  size_ = {DisplayWidth(display, screen), DisplayHeight(display, screen)};
  work_area_atom_ = atoms[AtomName::kNetWorkArea];
  work_area_ = root.Await().work_area;
  resource_ppi_ = DensityOfResources(XResourceManagerString(display), std::nullopt);
  Update();
}

bool X11ScreenWatch::Update() {
  tk::Rect whole{0, 0, size_.w, size_.h};
  tk::Rect area = work_area_.Intersect(whole);
  tk::ScreenInfo now(resource_ppi_.value_or(settings_.PixelsPerInch().value_or(96)), area.Empty() ? whole : area);
  if (now == screen_) return false;
  screen_ = now;
  return true;
}

bool X11ScreenWatch::Follow(const XEvent& event) {
  if (event.xany.window != root_) return false;
  if (event.type == ConfigureNotify) {
    size_ = {event.xconfigure.width, event.xconfigure.height};
  } else if (event.type == PropertyNotify && event.xproperty.atom == work_area_atom_) {
    work_area_ = PublishedWorkArea(display_, root_, work_area_atom_);
  } else if (event.type == PropertyNotify && event.xproperty.atom == XA_RESOURCE_MANAGER) {
    resource_ppi_ = DensityOfResources(ResourcesNow(display_, root_).c_str(), resource_ppi_);
  } else {
    return false;
  }
  return Update();
}

bool X11ScreenWatch::SettingsChanged() { return Update(); }

}  // namespace backend
