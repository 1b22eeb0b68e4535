#pragma once
// The quiz's picture as an independent decoder sees it: djpeg (libjpeg-turbo-progs) decoding to
// gray, read from its binary PGM output. Tests compare our decoder and our screen against it.
#include <optional>
#include <string>

#include "toolkit/base/colors.h"
#include "backend/jpeg/jpeg_decoder.h"

namespace testing_support {

// The picture built into the program, in the source tree.
std::string QuizPicturePath();

bool DjpegAvailable();
// What djpeg makes of the JPEG at `path`; nothing when djpeg cannot be run, fails, or writes
// something other than an 8-bit PGM of the picture's size.
std::optional<jpeg::GrayImage> DecodeWithDjpeg(const std::string& path);

inline tk::Rgb GrayAt(const jpeg::GrayImage& image, int x, int y) {
  unsigned char g = image.pixels[static_cast<std::size_t>(y) * image.stride + x];
  return {g, g, g};
}

}  // namespace testing_support
