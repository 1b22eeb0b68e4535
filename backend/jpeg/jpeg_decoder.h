#pragma once
// Turns JPEG bytes into gray levels through libjpeg, linked in: one plain function that every
// platform's start-up hands the toolkit, and the headless platform, tests, the fuzzer and the
// benchmarks' floor call too.
#include <vector>

#include "toolkit/graphics/gray_image.h"

namespace jpeg {

// A whole picture's gray levels in memory.
struct GrayImage {
  int width = 0;
  int height = 0;
  int stride = 0;                     // bytes from one row to the next, at least width
  std::vector<unsigned char> pixels;  // stride * height, row-major, one byte per pixel
};

// Reads into `rows`: a tk::JpegDecoder. Throws tk::PictureError naming the picture (one that does not
// end with the end-of-image marker is said to be cut short, whether the header alone is read or
// every pixel), and what `rows` throws.
void Decode(tk::Bytes bytes, std::string_view name, tk::GrayRows& rows);

// The whole picture in memory, through Decode, with rows as far apart as an 8-bit cairo image's; or
// its size alone, with no pixels, reading as a picture is checked when loaded.
enum class Read { kHeader, kPixels };
GrayImage DecodeJpegGray(tk::Bytes bytes, std::string_view name, Read read = Read::kPixels);

}  // namespace jpeg
