#pragma once
// A picture taken off the screen: 8-bit RGB pixels, row by row, and a PNG of it for a human to look at.
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// "#rrggbb", for failure messages.
std::string ToHex(Rgb colour);
// True when no channel differs by more than `tolerance`.
bool Near(Rgb a, Rgb b, int tolerance);

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // width * height, top row first

  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes an 8-bit RGB PNG. Stored (uncompressed) deflate blocks keep this free of zlib.
bool WritePng(const RgbImage& image, const std::string& path);

}  // namespace e2e
