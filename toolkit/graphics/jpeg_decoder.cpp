// libjpeg reports fatal errors by calling error_exit, which must not return; ours longjmps back to
// the function that started the step. A C++ exception must never cross libjpeg's C frames, and a
// longjmp must never skip a destructor, so every libjpeg call happens inside the two small steps
// below, which hold only plain locals and report failure by returning false. The caller owns the
// decompressor (destroyed on every path) and the pixel buffer, and does all throwing. libjpeg itself
// is loaded for each decoder and unloaded after the last (jpeg_library.h).
#include "toolkit/graphics/jpeg_decoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include <jerror.h>

#include "toolkit/graphics/jpeg_library.h"

namespace tk {
namespace {

// Larger pictures are refused before their pixels are allocated: no picture of ours comes near.
constexpr long kMaxSide = 16384;
constexpr long kMaxPixels = 64L * 1024 * 1024;

struct Decoder {
  JpegLibrary jpeg;
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  std::jmp_buf failed;
  char message[JMSG_LENGTH_MAX];
};

Decoder& DecoderOf(j_common_ptr info) {
  // Our error manager sits in the same Decoder as the decompressor; client_data points back to it.
  return *static_cast<Decoder*>(info->client_data);
}

[[noreturn]] void FailWithLibjpegMessage(j_common_ptr info) {
  Decoder& decoder = DecoderOf(info);
  info->err->format_message(info, decoder.message);
  std::longjmp(decoder.failed, 1);
}

// libjpeg only warns about corrupt data (a truncated file, a bad Huffman code, a misplaced marker)
// and carries on with grey filler. A damaged picture must not be shown, so such warnings are fatal;
// only the two harmless ones about unknown header revisions are let through.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace output
  const int code = info->err->msg_code;
  if (code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR) {
    info->err->num_warnings++;
    return;
  }
  FailWithLibjpegMessage(info);
}

void SetProblem(Decoder& decoder, const char* message) {
  std::snprintf(decoder.message, sizeof decoder.message, "%s", message);
}

// Reads the header and chooses grey output at full scale.
bool ReadHeader(Decoder& decoder, const unsigned char* bytes, std::size_t size) {
  const JpegFunctions& jpeg = *decoder.jpeg;
  decoder.info.err = jpeg.std_error(&decoder.errors);
  decoder.errors.error_exit = FailWithLibjpegMessage;
  decoder.errors.emit_message = OnMessage;
  decoder.info.client_data = &decoder;
  if (setjmp(decoder.failed)) return false;

  jpeg.create_decompress(&decoder.info, JPEG_LIB_VERSION, sizeof decoder.info);
  jpeg.mem_src(&decoder.info, bytes, static_cast<unsigned long>(size));
  jpeg.read_header(&decoder.info, TRUE);
  decoder.info.out_color_space = JCS_GRAYSCALE;
  decoder.info.scale_num = 1;
  decoder.info.scale_denom = 1;
  return true;
}

// Decodes every row into `pixels`, `stride` bytes apart, each of image_width bytes. With `strip_rows`
// below the picture's height the rows go round a strip of that many, which `take` is handed (its
// first row and row count) each time it is full and at the end, before it is written again. `take`
// runs between libjpeg's calls, never inside one, so what it throws passes no C frame.
bool ReadPixels(Decoder& decoder, unsigned char* pixels, std::size_t stride, unsigned strip_rows,
                const StripSink* take) {
  if (setjmp(decoder.failed)) return false;

  const JpegFunctions& jpeg = *decoder.jpeg;
  jpeg_decompress_struct& info = decoder.info;
  jpeg.start_decompress(&info);
  if (info.output_width != info.image_width || info.output_height != info.image_height ||
      info.output_components != 1) {
    SetProblem(decoder, "libjpeg did not produce one grey byte per pixel at full scale");
    return false;
  }
  while (info.output_scanline < info.output_height) {
    const unsigned in_strip = info.output_scanline % strip_rows;
    JSAMPROW row = pixels + static_cast<std::size_t>(in_strip) * stride;
    if (jpeg.read_scanlines(&info, &row, 1) != 1) {
      SetProblem(decoder, "libjpeg stopped delivering rows");
      return false;
    }
    if (take && (in_strip + 1 == strip_rows || info.output_scanline == info.output_height))
      (*take)(static_cast<int>(info.output_scanline - in_strip - 1), static_cast<int>(in_strip + 1));
  }
  jpeg.finish_decompress(&info);
  return true;
}

struct DestroyDecoder {
  void operator()(Decoder* decoder) const {
    // Safe on a zeroed or half-created decompressor; the library is let go after it.
    if (decoder->jpeg) decoder->jpeg->destroy_decompress(&decoder->info);
    delete decoder;
  }
};

[[noreturn]] void Throw(std::string_view name, std::string_view problem) {
  throw PictureError("picture \"" + std::string(name) + "\": " + std::string(problem));
}

// A decompressor with its header read and the picture's size checked.
std::unique_ptr<Decoder, DestroyDecoder> OpenDecoder(std::span<const unsigned char> bytes, std::string_view name) {
  if (bytes.empty()) Throw(name, "the file is empty");

  std::unique_ptr<Decoder, DestroyDecoder> decoder(new Decoder{});
  try {
    decoder->jpeg = UseJpegLibrary();
  } catch (const std::runtime_error& e) {
    Throw(name, e.what());
  }
  if (!ReadHeader(*decoder, bytes.data(), bytes.size())) Throw(name, decoder->message);

  const long width = decoder->info.image_width;
  const long height = decoder->info.image_height;
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
    Throw(name, std::to_string(width) + " x " + std::to_string(height) + " pixels is too large");
  }
  return decoder;
}

void CheckFits(const Decoder& decoder, std::string_view name, JpegSize size, int stride) {
  if (static_cast<int>(decoder.info.image_width) != size.width ||
      static_cast<int>(decoder.info.image_height) != size.height || stride < size.width)
    throw std::invalid_argument("picture \"" + std::string(name) + "\": the rows given do not fit it");
}

}  // namespace

JpegSize ReadJpegSize(std::span<const unsigned char> bytes, std::string_view name) {
  auto decoder = OpenDecoder(bytes, name);
  const std::size_t n = bytes.size();
  if (n < 4 || bytes[n - 2] != 0xFF || bytes[n - 1] != 0xD9)
    Throw(name, "cut short: the file does not end with the end-of-image marker");
  return {static_cast<int>(decoder->info.image_width), static_cast<int>(decoder->info.image_height)};
}

GrayImage DecodeJpegGray(std::span<const unsigned char> bytes, std::string_view name) {
  auto decoder = OpenDecoder(bytes, name);
  GrayImage image;
  image.width = static_cast<int>(decoder->info.image_width);
  image.height = static_cast<int>(decoder->info.image_height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  if (!ReadPixels(*decoder, image.pixels.data(), image.width, decoder->info.image_height, nullptr))
    Throw(name, decoder->message);
  return image;
}

void DecodeJpegGrayInto(std::span<const unsigned char> bytes, std::string_view name, JpegSize size,
                        unsigned char* rows, int stride) {
  auto decoder = OpenDecoder(bytes, name);
  CheckFits(*decoder, name, size, stride);
  if (!ReadPixels(*decoder, rows, static_cast<std::size_t>(stride), decoder->info.image_height, nullptr))
    Throw(name, decoder->message);
}

void DecodeJpegGrayStrips(std::span<const unsigned char> bytes, std::string_view name, JpegSize size,
                          unsigned char* strip, int stride, int strip_rows, const StripSink& take) {
  auto decoder = OpenDecoder(bytes, name);
  CheckFits(*decoder, name, size, stride);
  if (strip_rows <= 0) throw std::invalid_argument("picture \"" + std::string(name) + "\": a strip of no rows");
  if (!ReadPixels(*decoder, strip, static_cast<std::size_t>(stride), static_cast<unsigned>(strip_rows), &take))
    Throw(name, decoder->message);
}

}  // namespace tk
