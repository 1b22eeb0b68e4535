#pragma once
// What a canvas's clip lets through, seen from outside as a control sees it: through Touches alone.
#include <algorithm>

#include "toolkit/graphics/canvas.h"

namespace testing_support {

// The smallest rectangle holding all that the clip lets through within `area` (the canvas's current
// coordinates), asked column by column and row by row; empty when nothing there can show.
inline tk::Rect ClipBounds(const tk::TCanvas& canvas, tk::Rect area = {-2048, -2048, 8192, 8192}) {
  int left = area.Right(), right = area.x, top = area.Bottom(), bottom = area.y;
  for (int x = area.x; x < area.Right(); ++x) {
    if (!canvas.Touches({x, area.y, 1, area.h})) continue;
    left = std::min(left, x);
    right = x + 1;
  }
  for (int y = area.y; y < area.Bottom(); ++y) {
    if (!canvas.Touches({area.x, y, area.w, 1})) continue;
    top = std::min(top, y);
    bottom = y + 1;
  }
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace testing_support
