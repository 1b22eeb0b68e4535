#pragma once
// Turns JPEG bytes into grey levels through the decoder's entry (backend/jpeg/jpeg_entry.h): the
// program's, in a module it loads for the purpose (backend/jpeg/loader/jpeg_loader.h), or the same
// decoder linked in, for what links libjpeg anyway (the headless platform, tests, the fuzzer, the
// benchmarks' floor).
#include "backend/jpeg/jpeg_entry.h"
#include "toolkit/graphics/gray_image.h"

namespace jpeg {

// Reads with `entry` as far as `read` asks: rows as far apart as an A8 cairo image's. Throws
// tk::PictureError naming the picture; one that does not end with the end-of-image marker is said to
// be cut short, whether the header alone is read or every pixel.
tk::GrayImage DecodeWith(EntryFunction entry, tk::Bytes bytes, std::string_view name, tk::JpegRead read);

// DecodeWith the decoder linked in: a tk::JpegDecoder.
tk::GrayImage DecodeJpegGray(tk::Bytes bytes, std::string_view name, tk::JpegRead read = tk::JpegRead::kPixels);

}  // namespace jpeg
