/*
 * Clamps each axis separately: in a 1024-wide area at 0, x 900 with width 200 becomes 824.
 */
#include "toolkit/base/placement.h"

#include <algorithm>

namespace tk {

Point PlaceInWorkArea(Rect designed, Rect work_area) {
  if (work_area.Empty()) return {designed.x, designed.y};
  int x = std::max(std::min(designed.x, work_area.Right() - designed.w), work_area.x);
  int y = std::max(std::min(designed.y, work_area.Bottom() - designed.h), work_area.y);
  return {x, y};
}

}  // namespace tk
