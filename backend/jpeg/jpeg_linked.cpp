#include "backend/jpeg/jpeg_decoder.h"

#include "backend/jpeg/jpeg_decoder.h"

namespace jpeg {

tk::GrayImage DecodeJpegGray(tk::Bytes bytes, std::string_view name) { return DecodeWith(QUIZ_JPEG_ENTRY, bytes, name); }

}  // namespace jpeg
