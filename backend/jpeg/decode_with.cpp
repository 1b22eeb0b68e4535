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

struct Reading {
  tk::GrayImage image;
  tk::JpegRead read;
  bool no_memory = false;
};

unsigned char* RowsFor(void* context, int width, int height, std::size_t* stride) {
  auto& reading = *static_cast<Reading*>(context);
  tk::GrayImage& image = reading.image;
  image.width = width;
  image.height = height;
  image.stride = (width + 3) / 4 * 4;  // cairo's images start every row at a multiple of four bytes
  *stride = static_cast<std::size_t>(image.stride);
  if (reading.read == tk::JpegRead::kHeader) return nullptr;
  try {
    image.pixels.assign(static_cast<std::size_t>(image.stride) * height, 0);
  } catch (const std::bad_alloc&) {
    reading.no_memory = true;
    return nullptr;  // no exception through the decoder's frames
  }
  return image.pixels.data();
}

}  // namespace

tk::GrayImage DecodeWith(EntryFunction entry, tk::Bytes bytes, std::string_view name, tk::JpegRead read) {
  Reading reading{{}, read};
  QuizGrayRows out{RowsFor, &reading, {}};
  const bool cut_short = !bytes.empty() && !EndsAsAJpegDoes(bytes);
  if (!entry(bytes.data(), bytes.size(), &out))
    Throw(name, cut_short ? std::string("cut short: ") + out.message : std::string(out.message));
  if (reading.no_memory) throw std::bad_alloc();
  // The header alone does not show a file cut short; a missing end-of-image marker does.
  if (cut_short) Throw(name, "cut short: the file does not end with the end-of-image marker");
  return std::move(reading.image);
}

}  // namespace jpeg
