#pragma once
// A picture decoded to grey levels, and the decoder the platform gives the toolkit for JPEG: the
// toolkit decides when a picture is read, the platform how (and what it loads to do it).
#include <stdexcept>
#include <string_view>
#include <vector>

#include "toolkit/base/resources.h"

namespace tk {

struct GrayImage {
  int width = 0;
  int height = 0;
  int stride = 0;                     // bytes from one row to the next, at least width
  std::vector<unsigned char> pixels;  // stride * height, row-major, one byte per pixel
};

// A picture that cannot be shown: damaged, truncated, unsupported or too large.
struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How far a JpegDecoder reads: the header alone (the size, checked, and that the file ends as a JPEG
// does; no pixels), or every pixel.
enum class JpegRead { kHeader, kPixels };

// Reads a JPEG at full scale (1:1) as grey levels, colour pictures converted, with rows as far apart
// as an 8-bit cairo image's (a multiple of four bytes). `name` says which picture in errors. Throws
// PictureError.
using JpegDecoder = GrayImage (*)(Bytes bytes, std::string_view name, JpegRead read);

}  // namespace tk
