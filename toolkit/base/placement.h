#pragma once
// Where a window's outer frame goes on the desktop: where it was designed whenever it fits, else moved
// left and up just enough to fit the work area, and never past the work area's top-left corner (a
// window larger than the work area keeps its title bar and its left edge in reach).
#include <optional>

#include "toolkit/base/geometry.h"

namespace tk {

Point PlaceInWorkArea(Rect designed, Rect work_area);

// What a window is laid out for: the screen's density, and the part of the screen windows may use
// (empty: no bound known).
struct ScreenInfo {
  ScreenInfo(int ppi = 96, Rect area = {}) : pixels_per_inch(ppi), work_area(area) {}
  int pixels_per_inch;
  Rect work_area;
  friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// The densities a screen can have, in dots per inch, ends included. A desktop that says another is
// ignored, and the last it said that made sense stands.
inline constexpr int kLeastPixelsPerInch = 48;
inline constexpr int kMostPixelsPerInch = 480;
// `dpi` rounded to whole dots per inch, where it is a density a screen can have; none otherwise.
std::optional<int> SensibleDensity(double dpi);

}  // namespace tk
