/*
 * Pure arithmetic on the caller's values: clamps a frame's corner and vets a density.
 */
#include "toolkit/base/placement.h"

#include <algorithm>
#include <cmath>

namespace tk {

Point PlaceInWorkArea(Rect designed, Rect work_area) {
  if (work_area.Empty()) return {designed.x, designed.y};
  int x = std::max(std::min(designed.x, work_area.Right() - designed.w), work_area.x);
  int y = std::max(std::min(designed.y, work_area.Bottom() - designed.h), work_area.y);
  return {x, y};
}

std::optional<int> SensibleDensity(double dpi) {
  // Written as a negation so that NaN, failing both comparisons, is refused too.
  if (!(dpi >= kLeastPixelsPerInch && dpi <= kMostPixelsPerInch)) return std::nullopt;
  return static_cast<int>(std::lround(dpi));
}

}  // namespace tk
