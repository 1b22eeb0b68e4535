#pragma once
// Turns JPEG bytes into a grey-level image, refusing anything damaged rather than showing it half grey.
#include <functional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tk {

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // width * height, row-major, one byte per pixel
};

// A picture that cannot be shown: damaged, truncated, unsupported or too large.
struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct JpegSize {
  int width = 0;
  int height = 0;
};

// Reads no more than the header: the picture's size, after checking that the bytes begin and end as
// a JPEG does (a picture cut short lacks the end-of-image marker). A small part of the cost of
// decoding; damage in between shows only when decoding. Throws PictureError.
JpegSize ReadJpegSize(std::span<const unsigned char> bytes, std::string_view name);

// Decodes a JPEG at full scale (1:1) to grey levels; colour pictures are converted.
// `name` says which picture in error messages. Throws PictureError.
GrayImage DecodeJpegGray(std::span<const unsigned char> bytes, std::string_view name);

// The same straight into the caller's rows, `stride` bytes apart, for a picture of `size` (what
// ReadJpegSize gave for these bytes), so that the pixels are not held twice while they are copied.
void DecodeJpegGrayInto(std::span<const unsigned char> bytes, std::string_view name, JpegSize size,
                        unsigned char* rows, int stride);

// Takes a strip of decoded rows: the picture's row it begins at, and how many rows it holds.
using StripSink = std::function<void(int first_row, int rows)>;

// The same a strip at a time, for pixels that are kept elsewhere (on a display's server, say), so
// that the whole picture is never held here: rows are decoded into `strip`, `stride` bytes apart,
// and each time its `strip_rows` rows are full, and at the end, `take` is handed them before they
// are written again. A picture found damaged throws after some strips have been taken.
void DecodeJpegGrayStrips(std::span<const unsigned char> bytes, std::string_view name, JpegSize size,
                          unsigned char* strip, int stride, int strip_rows, const StripSink& take);

}  // namespace tk
