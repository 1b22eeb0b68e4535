/*
 * Decodes a JPEG by handing DecodeWith the entry function QUIZ_JPEG_ENTRY.
 */
#include "backend/jpeg/jpeg_decoder.h"

namespace jpeg {

tk::GrayImage DecodeJpegGray(tk::Bytes bytes, std::string_view name, tk::JpegRead read) {
  return DecodeWith(QUIZ_JPEG_ENTRY, bytes, name, read);
}

}  // namespace jpeg
