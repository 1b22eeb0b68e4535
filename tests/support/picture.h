#pragma once
// Pictures as the tests look at them, wherever they come from (the screen, the headless window, a
// PNG): 8-bit RGB pixels row by row, one comparer, and a PNG of any of them for a human to look at.
#include <cairo.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/base/colors.h"

namespace testing_support {

// "#rrggbb", for failure messages.
std::string ToHex(tk::Rgb colour);
// True when no channel differs by more than `tolerance`.
bool Near(tk::Rgb a, tk::Rgb b, int tolerance);

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<tk::Rgb> pixels;  // width * height, top row first

  tk::Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  tk::Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A cairo RGB24 or ARGB32 image surface (alpha ignored).
RgbImage FromSurface(cairo_surface_t* surface);
// A PNG file; nothing when it cannot be read.
std::optional<RgbImage> ReadPng(const std::string& path);
bool WritePng(const RgbImage& image, const std::string& path);

struct PictureDifference {
  bool same_size = true;
  int pixels = 0;  // pixels the match refused
  int first_x = -1, first_y = -1;
  int worst = 0;   // the largest channel difference seen
};
// Whether two pixels, the first from `a`, count as the same.
using PixelMatch = std::function<bool(tk::Rgb, tk::Rgb)>;
PictureDifference Compare(const RgbImage& a, const RgbImage& b, const PixelMatch& same);
// Pixels the same to within `tolerance` in every channel (0: exactly).
PictureDifference Compare(const RgbImage& a, const RgbImage& b, int tolerance = 0);

}  // namespace testing_support
