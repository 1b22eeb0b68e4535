// libFuzzer entry for the JPEG decoder: any bytes must either be read or raise PictureError, without
// crashing, leaking or reading out of bounds, whether the header alone is read (as a picture is
// loaded) or every pixel (as it is prepared). Seeds live in corpus/jpeg/.
#include <cstddef>
#include <cstdint>

#include "backend/jpeg/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (jpeg::Read read : {jpeg::Read::kHeader, jpeg::Read::kPixels}) {
    try {
      jpeg::DecodeJpegGray({data, size}, "fuzz.jpg", read);
    } catch (const tk::PictureError&) {
      // Refusing damaged input is the expected outcome for most inputs.
    }
  }
  return 0;
}
