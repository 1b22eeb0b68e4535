#include <new>
#include <string>

#include "backend/jpeg/jpeg_decoder.h"

namespace jpeg {
namespace {

[[noreturn]] void Throw(std::string_view name, std::string_view problem) {
  throw tk::PictureError("picture \"" + std::string(name) + "\": " + std::string(problem));
}

bool EndsAsAJpegDoes(tk::Bytes bytes) {
  const std::size_t n = bytes.size();
  return n >= 4 && bytes[n - 2] == 0xFF && bytes[n - 1] == 0xD9;
}

unsigned char* RowsFor(void* context, int width, int height, std::size_t* stride) {
  auto& image = *static_cast<tk::GrayImage*>(context);
  image.width = width;
  image.height = height;
  image.stride = (width + 3) / 4 * 4;  // cairo's images start every row at a multiple of four bytes
  *stride = static_cast<std::size_t>(image.stride);
  try {
    image.pixels.assign(static_cast<std::size_t>(image.stride) * height, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;  // no exception through the decoder's frames
  }
  return image.pixels.data();
}

}  // namespace

tk::GrayImage DecodeWith(EntryFunction entry, tk::Bytes bytes, std::string_view name) {
  tk::GrayImage image;
  QuizGrayRows out{RowsFor, &image, {}};
  if (entry(bytes.data(), bytes.size(), &out)) return image;
  if (!bytes.empty() && !EndsAsAJpegDoes(bytes)) Throw(name, std::string("cut short: ") + out.message);
  Throw(name, out.message);
}

}  // namespace jpeg
