#include <utility>

#include "backend/jpeg/jpeg_decoder.h"

namespace jpeg {
namespace {

// The whole picture in one strip, or the header alone.
struct WholeImage final : tk::GrayRows {
  GrayImage image;
  Read read;
  explicit WholeImage(Read r) : read(r) {}
  unsigned char* RowsFor(int width, int height, std::size_t* stride, int* rows) override {
    image.width = width;
    image.height = height;
    image.stride = (width + 3) / 4 * 4;  // as an 8-bit cairo image's rows: a multiple of four bytes
    if (read == Read::kHeader) return nullptr;
    image.pixels.assign(static_cast<std::size_t>(image.stride) * height, 0);
    *stride = static_cast<std::size_t>(image.stride);
    *rows = height;
    return image.pixels.data();
  }
  void StripDone(int, int) override {}
};

}  // namespace

GrayImage DecodeJpegGray(tk::Bytes bytes, std::string_view name, Read read) {
  WholeImage whole(read);
  Decode(bytes, name, whole);
  return std::move(whole.image);
}

}  // namespace jpeg
