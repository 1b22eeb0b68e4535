/*
 * Builds a one-theme settings list and serves bytes to an X display through a property on an
 * unmapped window that owns the settings selection. Start opens the connection and makes the
 * window Publish writes to, so Publish needs a Start that returned true. The bytes go out
 * unchecked, malformed or not.
 */
#include "hand_made_settings.h"

#include <X11/Xlib.h>

namespace e2e {

std::vector<std::uint8_t> ThemeList(const std::string& theme) {
  std::vector<std::uint8_t> out;
  auto card = [&](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto padded = [&](const std::string& text) {
    // Padding counts from the start of the whole list, which works because each text begins at a
    // multiple of 4: the 13-byte name starts at 16, ends at 29 and gets three zeros.
    out.insert(out.end(), text.begin(), text.end());
    while (out.size() % 4) out.push_back(0);
  };
  const std::string name = "Net/ThemeName";
  out = {0, 0, 0, 0};  // least significant byte first, then three unused bytes
  card(1, 4);          // the list's serial
  card(1, 4);          // one setting
  out.push_back(1);    // a string
  out.push_back(0);
  card(static_cast<std::uint32_t>(name.size()), 2);
  padded(name);
  card(0, 4);  // the serial of its last change
  card(static_cast<std::uint32_t>(theme.size()), 4);
  padded(theme);
  return out;
}

HandMadeSettings::~HandMadeSettings() {
  if (display_) XCloseDisplay(display_);  // the window, and with it the selection, go too
}

bool HandMadeSettings::Start(const std::string& display, const std::vector<std::uint8_t>& bytes) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) return false;
  Window root = DefaultRootWindow(display_);
  window_ = XCreateSimpleWindow(display_, root, -1, -1, 1, 1, 0, 0, 0);
  // Set before the selection is taken, so a client that reacts to the announcement finds the bytes
  // there.
  Publish(bytes);
  Atom selection = XInternAtom(display_, ("_XSETTINGS_S" + std::to_string(DefaultScreen(display_))).c_str(), False);
  XSetSelectionOwner(display_, selection, window_, CurrentTime);
  XEvent announce{};
  announce.xclient.type = ClientMessage;
  announce.xclient.window = root;
  announce.xclient.message_type = XInternAtom(display_, "MANAGER", False);
  announce.xclient.format = 32;
  announce.xclient.data.l[0] = CurrentTime;
  announce.xclient.data.l[1] = static_cast<long>(selection);
  announce.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(display_, root, False, StructureNotifyMask, &announce);
  XSync(display_, False);
  return true;
}

void HandMadeSettings::Publish(const std::vector<std::uint8_t>& bytes) {
  Atom settings = XInternAtom(display_, "_XSETTINGS_SETTINGS", False);
  // Format 8 keeps the server from swapping bytes, so the list's own byte-order mark stays true.
  XChangeProperty(display_, window_, settings, settings, 8, PropModeReplace, bytes.data(),
                  static_cast<int>(bytes.size()));
  XSync(display_, False);
}

}  // namespace e2e
