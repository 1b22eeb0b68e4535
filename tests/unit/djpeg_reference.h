#pragma once
// The quiz's picture as an independent decoder (djpeg) sees it, for tests that compare pixels with it.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/core/colors.h"

namespace testing_support {

struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  tk::Rgb At(int x, int y) const {
    unsigned char g = pixels[static_cast<size_t>(y) * width + x];
    return {g, g, g};
  }
};

// The quiz's picture decoded to grey by djpeg; nothing when djpeg cannot be run.
inline std::optional<Gray> PictureByDjpeg() {
  const std::string path = std::string(QUIZ_SOURCE_DIR) + "/resources/picture.jpg";
  if (std::system("command -v djpeg >/dev/null 2>&1") != 0) return std::nullopt;
  FILE* pipe = popen(("djpeg -grayscale -pnm '" + path + "'").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;

  std::istringstream pgm(out);
  std::string magic;
  int max_value = 0;
  Gray image;
  pgm >> magic >> image.width >> image.height >> max_value;
  pgm.get();  // the one whitespace byte before the samples
  if (magic != "P5" || max_value != 255) return std::nullopt;
  image.pixels.assign(out.begin() + pgm.tellg(), out.end());
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) return std::nullopt;
  return image;
}

// Decoded once per test program.
inline const std::optional<Gray>& Reference() {
  static const std::optional<Gray> picture = PictureByDjpeg();
  return picture;
}

}  // namespace testing_support
