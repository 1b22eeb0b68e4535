// libFuzzer entry for the JPEG decoder: any bytes must either decode or raise PictureError,
// without crashing, leaking or reading out of bounds. Seeds live in corpus/jpeg/.
#include <cstddef>
#include <cstdint>

#include "backend/jpeg/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    jpeg::DecodeJpegGray({data, size}, "fuzz.jpg");
  } catch (const tk::PictureError&) {
    // Refusing damaged input is the expected outcome for most inputs.
  }
  return 0;
}
