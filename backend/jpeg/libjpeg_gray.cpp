// libjpeg reports fatal errors by calling error_exit, which must not return; ours longjmps back to
// the function that started the step. A longjmp must never skip a destructor, so every libjpeg call
// happens inside the two small steps below, which hold only plain locals and report failure by
// returning false.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>  // after <cstdio>: it needs FILE and size_t declared first

#include <jerror.h>

#include "backend/jpeg/libjpeg_gray.h"

namespace jpeg {
namespace {

static_assert(sizeof(RowSink::message) >= JMSG_LENGTH_MAX);

// Larger pictures are refused before their pixels are allocated: no picture of ours comes near.
constexpr long kMaxSide = 16384;
constexpr long kMaxPixels = 64L * 1024 * 1024;

struct Decoder {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  std::jmp_buf failed;
  char* message;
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
// and carries on with gray filler. A damaged picture must not be shown, so such warnings are fatal;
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

bool Fail(Decoder& decoder, const char* problem) {
  std::snprintf(decoder.message, sizeof RowSink::message, "%s", problem);
  return false;
}

// Reads the header and chooses gray output at full scale.
bool ReadHeader(Decoder& decoder, const unsigned char* bytes, std::size_t size) {
  decoder.info.err = jpeg_std_error(&decoder.errors);
  decoder.errors.error_exit = FailWithLibjpegMessage;
  decoder.errors.emit_message = OnMessage;
  decoder.info.client_data = &decoder;
  if (setjmp(decoder.failed)) return false;

  jpeg_create_decompress(&decoder.info);
  jpeg_mem_src(&decoder.info, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(&decoder.info, TRUE);
  decoder.info.out_color_space = JCS_GRAYSCALE;
  decoder.info.scale_num = 1;
  decoder.info.scale_denom = 1;
  return true;
}

// Decodes every row into a strip of `strip_rows` rows at `pixels`, `stride` bytes apart, handing each
// strip to the caller when it is full and at the end. The caller's strip_done runs between libjpeg's
// calls, never inside one.
bool ReadPixels(Decoder& decoder, unsigned char* pixels, std::size_t stride, unsigned strip_rows,
                RowSink& out) {
  if (setjmp(decoder.failed)) return false;

  jpeg_decompress_struct& info = decoder.info;
  jpeg_start_decompress(&info);
  if (info.output_width != info.image_width || info.output_height != info.image_height ||
      info.output_components != 1)
    return Fail(decoder, "libjpeg did not produce one gray byte per pixel at full scale");
  while (info.output_scanline < info.output_height) {
    const unsigned in_strip = info.output_scanline % strip_rows;
    JSAMPROW row = pixels + static_cast<std::size_t>(in_strip) * stride;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return Fail(decoder, "libjpeg stopped delivering rows");
    if ((in_strip + 1 == strip_rows || info.output_scanline == info.output_height) &&
        !out.strip_done(out.context, static_cast<int>(info.output_scanline - in_strip - 1),
                        static_cast<int>(in_strip + 1)))
      return Fail(decoder, "stopped by the caller");
  }
  jpeg_finish_decompress(&info);
  return true;
}

bool Decode(Decoder& decoder, const unsigned char* bytes, std::size_t size, RowSink& out) {
  if (size == 0) return Fail(decoder, "the file is empty");
  if (!ReadHeader(decoder, bytes, size)) return false;
  const long width = decoder.info.image_width;
  const long height = decoder.info.image_height;
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
    std::snprintf(decoder.message, sizeof out.message, "%ld x %ld pixels is too large", width, height);
    return false;
  }
  std::size_t stride = 0;
  int rows = 0;
  unsigned char* pixels = out.rows_for(out.context, static_cast<int>(width), static_cast<int>(height), &stride, &rows);
  if (!pixels) return true;  // the caller's choice
  if (stride < static_cast<std::size_t>(width) || rows < 1 || rows > height)
    return Fail(decoder, "the rows given do not fit the picture");
  return ReadPixels(decoder, pixels, stride, static_cast<unsigned>(rows), out);
}

}  // namespace

bool DecodeWithLibjpeg(const unsigned char* bytes, std::size_t size, RowSink* out) {
  Decoder decoder{};
  decoder.message = out->message;
  const bool decoded = Decode(decoder, bytes, size, *out);
  jpeg_destroy_decompress(&decoder.info);  // safe on a zeroed or half-created decompressor
  return decoded;
}

}  // namespace jpeg
