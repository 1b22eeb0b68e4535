/*
 * Walks two cairo image surfaces of equal size row by row, reducing each pixel pair to its largest
 * colour-channel gap and tallying the gaps above the tolerance.
 */
#include "tools/image_compare.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tools {
namespace {

std::uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

int ChannelDifference(std::uint32_t p, std::uint32_t q) {
  int worst = 0;
  // The int casts keep the subtraction signed: 0x20 against 0x28 gives 8, not a wrapped value.
  for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
  return worst;
}

}  // namespace

ImageDifference CompareImages(cairo_surface_t* a, cairo_surface_t* b, int tolerance) {
  ImageDifference d;
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) {
    d.same_size = false;
    return d;
  }
  // Pending drawing must reach memory before PixelAt reads the raw bytes.
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int diff = ChannelDifference(PixelAt(a, x, y), PixelAt(b, x, y));
      d.worst = std::max(d.worst, diff);
      // The old count is zero just once, at the first pixel over the tolerance.
      if (diff > tolerance && d.pixels++ == 0) {
        d.first_x = x;
        d.first_y = y;
      }
    }
  }
  return d;
}

}  // namespace tools
