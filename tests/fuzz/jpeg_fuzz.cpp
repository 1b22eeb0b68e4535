// libFuzzer entry for the JPEG decoder: any bytes must either decode or raise PictureError,
// without crashing, leaking or reading out of bounds. Seeds live in corpus/jpeg/.
#include <cstddef>
#include <cstdint>

#include "toolkit/graphics/jpeg_decoder.h"
#include "toolkit/graphics/jpeg_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Held for the whole run, so that libjpeg is not loaded again for every input.
  static const tk::JpegLibrary held = tk::UseJpegLibrary();
  try {
    tk::DecodeJpegGray({data, size}, "fuzz.jpg");
  } catch (const tk::PictureError&) {
    // Refusing damaged input is the expected outcome for most inputs.
  }
  return 0;
}
