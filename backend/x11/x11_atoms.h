#pragma once
// Every atom the desktop uses before its first frame, asked for in one round trip when it opens
// rather than one batch per part.
#include <X11/Xlib.h>

namespace backend {

enum class AtomName {
  kWmCheck, kUtf8String, kNetWmName, kNetWmIconName, kWmProtocols, kWmDelete, kNetWmPid, kNetWmIcon,
  kNetWorkArea, kCompoundText, kXSettingsSelection, kXSettingsSettings, kManager, kNetFrameExtents, kCount
};

class X11Atoms {
 public:
  explicit X11Atoms(Display* display);
  Atom operator[](AtomName name) const { return atoms_[static_cast<int>(name)]; }

 private:
  Atom atoms_[static_cast<int>(AtomName::kCount)] = {};
};

}  // namespace backend
