#pragma once
// Compares two pictures pixel by pixel, for keeping a committed picture in step with what the code draws.
#include <cairo.h>

namespace tools {

struct ImageDifference {
  bool same_size = true;
  int pixels = 0;          // pixels with a channel off by more than the tolerance
  int first_x = -1, first_y = -1;
  int worst = 0;           // the largest channel difference seen
};

// Both surfaces are RGB24 or ARGB32 images; alpha is ignored.
ImageDifference CompareImages(cairo_surface_t* a, cairo_surface_t* b, int tolerance);

}  // namespace tools
