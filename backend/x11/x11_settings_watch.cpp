#include "backend/x11/x11_settings_watch.h"

#include <optional>
#include <span>
#include <string>

#include "backend/theme/desktop_theme.h"
#include "backend/x11/root_events.h"
#include "backend/x11/window_property.h"
#include "backend/x11/x11_atoms.h"
#include "backend/xsettings/xsettings.h"
#include "toolkit/base/placement.h"
#include "toolkit/graphics/system_colors.h"

namespace backend {
namespace {

// Far more than any desktop publishes (a few hundred bytes); a larger property is not read at all.
constexpr long kMostSettingsBytes = 64 * 1024;

// Xft/DPI is in 1024ths of a dot per inch, -1 for "the default"; a density no screen has is nonsense,
// and `was` stands.
std::optional<int> DotsPerInch(std::optional<std::int32_t> xft_dpi, std::optional<int> was) {
  if (!xft_dpi || *xft_dpi == -1) return std::nullopt;
  std::optional<int> dpi = tk::SensibleDensity(*xft_dpi / 1024.0);
  return dpi ? dpi : was;
}

}  // namespace

X11SettingsWatch::X11SettingsWatch(Display* display, const X11Atoms& atoms, RootEvents& root_events)
    : display_(display), root_(DefaultRootWindow(display)) {
  selection_ = atoms[AtomName::kXSettingsSelection];
  settings_ = atoms[AtomName::kXSettingsSettings];
  manager_ = atoms[AtomName::kManager];
  // A new manager announces itself to the root window's structure listeners.
  root_events.Watch(StructureNotifyMask);
  FindManager();
}

void X11SettingsWatch::FindManager() {
  // Held while the owner is found, watched and read, so that it cannot vanish half way.
  XGrabServer(display_);
  owner_ = XGetSelectionOwner(display_, selection_);
  if (owner_) {
    XSelectInput(display_, owner_, PropertyChangeMask | StructureNotifyMask);
    ReadSettings();
  }
  XUngrabServer(display_);
  XFlush(display_);
}

void X11SettingsWatch::ReadSettings() {
  // The manager may have gone since it announced itself: the read then finds nothing, quietly.
  std::optional<std::string> bytes =
      ReadBytesProperty(display_, owner_, settings_, AnyPropertyType, kMostSettingsBytes);
  std::optional<XSettings> parsed;
  if (bytes) parsed = ParseXSettings(std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()));
  if (!parsed) return;

  std::optional<int> ppi = DotsPerInch(parsed->Integer("Xft/DPI"), ppi_);
  std::string theme = parsed->String("Net/ThemeName").value_or("");
  if (theme == theme_ && ppi == ppi_) return;
  theme_ = std::move(theme);
  ppi_ = ppi;
  if (on_changed_) on_changed_();
}

bool X11SettingsWatch::Take(const XEvent& event) {
  Window window = event.xany.window;
  if (window == root_) {
    // What watching the root's structure brings: its own changes and the client messages sent to
    // its structure listeners, a new manager's among them. Anything else on the root is not ours.
    switch (event.type) {
      case ClientMessage:
        if (event.xclient.message_type == manager_ && static_cast<Atom>(event.xclient.data.l[1]) == selection_)
          FindManager();
        return true;
      case ConfigureNotify:
      case CirculateNotify:
      case GravityNotify:
      case MapNotify:
      case UnmapNotify:
      case ReparentNotify:
      case DestroyNotify: return true;
      default: return false;
    }
  }
  if (!owner_ || window != owner_) return false;
  if (event.type == PropertyNotify && event.xproperty.atom == settings_) {
    ReadSettings();
  } else if (event.type == DestroyNotify) {
    owner_ = 0;
  }
  return true;
}

bool UseThemeColors(const X11SettingsWatch& settings) {
  tk::SystemColorTable colors = SystemColorsFor(ContrastOfTheme(settings.ThemeName()));
  if (colors == tk::SystemColors()) return false;
  tk::SetSystemColors(colors);
  return true;
}

}  // namespace backend
