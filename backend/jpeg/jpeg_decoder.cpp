#include <exception>
#include <string>

#include "backend/jpeg/jpeg_decoder.h"
#include "backend/jpeg/libjpeg_gray.h"

namespace jpeg {
namespace {

[[noreturn]] void Throw(std::string_view name, std::string_view problem) {
  throw tk::PictureError("picture \"" + std::string(name) + "\": " + std::string(problem));
}

bool EndsAsAJpegDoes(tk::Bytes bytes) {
  const std::size_t n = bytes.size();
  return n >= 4 && bytes[n - 2] == 0xFF && bytes[n - 1] == 0xD9;
}

// Between libjpeg's frames and the caller's rows: nothing is thrown through libjpeg; what the rows
// throw is kept and thrown once it has returned.
struct Relay {
  tk::GrayRows& rows;
  std::exception_ptr failure;
};

unsigned char* RowsFor(void* context, int width, int height, std::size_t* stride, int* rows) {
  auto& relay = *static_cast<Relay*>(context);
  try {
    return relay.rows.RowsFor(width, height, stride, rows);
  } catch (...) {
    relay.failure = std::current_exception();
    return nullptr;
  }
}

bool StripDone(void* context, int first, int count) {
  auto& relay = *static_cast<Relay*>(context);
  try {
    relay.rows.StripDone(first, count);
    return true;
  } catch (...) {
    relay.failure = std::current_exception();
    return false;
  }
}

}  // namespace

void Decode(tk::Bytes bytes, std::string_view name, tk::GrayRows& rows) {
  Relay relay{rows, nullptr};
  RowSink out{RowsFor, StripDone, &relay, {}};
  const bool cut_short = !bytes.empty() && !EndsAsAJpegDoes(bytes);
  const bool read = DecodeWithLibjpeg(bytes.data(), bytes.size(), &out);
  if (relay.failure) std::rethrow_exception(relay.failure);
  if (!read) Throw(name, cut_short ? std::string("cut short: ") + out.message : std::string(out.message));
  // The header alone does not show a file cut short; a missing end-of-image marker does.
  if (cut_short) Throw(name, "cut short: the file does not end with the end-of-image marker");
}

}  // namespace jpeg
