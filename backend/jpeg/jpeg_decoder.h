#pragma once
// Turns JPEG bytes into grey levels through the decoder's entry (backend/jpeg/jpeg_entry.h): the
// program's, in a module it loads for the purpose (backend/jpeg/loader/jpeg_loader.h), or the same
// decoder linked in, for what links libjpeg anyway (the headless platform, tests, the fuzzer, the
// benchmarks' floor).
#include "backend/jpeg/jpeg_entry.h"
#include "toolkit/graphics/gray_image.h"

namespace jpeg {

// Reads with `entry` into `rows`. Throws tk::PictureError naming the picture (one that does not end
// with the end-of-image marker is said to be cut short, whether the header alone is read or every
// pixel), and what `rows` throws.
void DecodeWith(EntryFunction entry, tk::Bytes bytes, std::string_view name, tk::GrayRows& rows);

// DecodeWith the decoder linked in: a tk::JpegDecoder.
void DecodeLinkedIn(tk::Bytes bytes, std::string_view name, tk::GrayRows& rows);

// The whole picture in memory, through DecodeLinkedIn, with rows as far apart as an 8-bit cairo
// image's; or its size alone, with no pixels, reading as a picture is checked when loaded.
enum class Read { kHeader, kPixels };
tk::GrayImage DecodeJpegGray(tk::Bytes bytes, std::string_view name, Read read = Read::kPixels);

}  // namespace jpeg
