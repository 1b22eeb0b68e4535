/*
 * Fills the table that operator[] indexes by AtomName, so the names must stand in the enum's
 * order.
 */
#include "backend/x11/x11_atoms.h"

#include <string>

namespace backend {

X11Atoms::X11Atoms(Display* display) {
  // The settings manager's selection is the screen's own.
  std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
  // On screen 0 the selection is _XSETTINGS_S0; the string must outlive the XInternAtoms call,
  // which reads it through c_str().
  const char* names[] = {"_NET_SUPPORTING_WM_CHECK", "UTF8_STRING", "_NET_WM_NAME", "_NET_WM_ICON_NAME",
                         "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PID", "_NET_WM_ICON", "_NET_WORKAREA",
                         "COMPOUND_TEXT", selection.c_str(), "_XSETTINGS_SETTINGS", "MANAGER",
                         "_NET_FRAME_EXTENTS"};
  static_assert(sizeof names / sizeof names[0] == static_cast<int>(AtomName::kCount));
  XInternAtoms(display, const_cast<char**>(names), static_cast<int>(AtomName::kCount), False, atoms_);
}

}  // namespace backend
