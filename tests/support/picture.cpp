/*
 * Converts between cairo's 32-bit pixels and plain RGB pictures, reads and writes those as PNG
 * files, and counts how two of them differ. Both forms of Compare end in the one that takes a
 * match function, so the counting rules live in one place.
 */
#include "tests/support/picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

std::string ToHex(tk::Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return text;
}

bool Near(tk::Rgb a, tk::Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Cairo may hold drawing back until the flush, and its rows are stride bytes apart, which can
// exceed four times the width. A pixel is a native 32-bit word: 0xFFB9D1EA gives B9, D1, EA, and
// the top byte is dropped.
RgbImage FromSurface(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  RgbImage image{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x)
      image.pixels.push_back({static_cast<std::uint8_t>(row[x] >> 16), static_cast<std::uint8_t>(row[x] >> 8),
                              static_cast<std::uint8_t>(row[x])});
  }
  return image;
}

std::optional<RgbImage> ReadPng(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  std::optional<RgbImage> image;
  // On failure cairo returns a surface in an error state, not null, so the status decides and the
  // destroy is due either way.
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) image = FromSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

bool WritePng(const RgbImage& image, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // The data is null if the surface could not be made; the loop is then skipped and the write
  // below reports the failure.
  for (int y = 0; y < image.height && data; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      tk::Rgb p = image.At(x, y);
      row[x] = std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b;
    }
  }
  cairo_surface_mark_dirty(surface);
  bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

// Pictures of different sizes are not compared at all and leave pixels at 0, so look at same_size
// first.
PictureDifference Compare(const RgbImage& a, const RgbImage& b, const PixelMatch& same) {
  PictureDifference d;
  if (a.width != b.width || a.height != b.height) {
    d.same_size = false;
    return d;
  }
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      tk::Rgb p = a.At(x, y), q = b.At(x, y);
      // Accepted pixels count towards worst too: with a tolerance of 2, a lone channel of 10
      // against 12 leaves pixels at 0 but makes worst 2.
      d.worst = std::max({d.worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      if (!same(p, q) && d.pixels++ == 0) {
        d.first_x = x;
        d.first_y = y;
      }
    }
  }
  return d;
}

PictureDifference Compare(const RgbImage& a, const RgbImage& b, int tolerance) {
  return Compare(a, b, [tolerance](tk::Rgb p, tk::Rgb q) { return Near(p, q, tolerance); });
}

}  // namespace testing_support
