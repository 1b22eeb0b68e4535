#include "toolkit/graphics/jpeg_image.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/jpeg_decoder.h"
#include "toolkit/graphics/jpeg_library.h"

namespace tk {

void TJPEGImage::LoadFromBytes(Bytes bytes, std::string_view name) {
  JpegLibrary jpeg;
  try {
    jpeg = UseJpegLibrary();
  } catch (const std::runtime_error&) {
    // ReadJpegSize says so, as a PictureError naming the picture.
  }
  const JpegSize size = ReadJpegSize(bytes, name);  // throws, leaving what was loaded before
  jpeg_ = std::move(jpeg);
  compressed_.assign(bytes.begin(), bytes.end());
  name_ = name;
  width_ = size.width;
  height_ = size.height;
  surface_.reset();
  failure_ = nullptr;
}

namespace {

// Rows decoded at a time for a picture kept elsewhere: 19 KB of a 604-pixel-wide picture.
constexpr int kStripRows = 32;

void CheckMade(cairo_surface_t* surface) {
  // cairo reports failure through the surface's status, never by returning null.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

// Decodes straight into an image surface's rows.
SurfacePtr DecodeToImage(const std::vector<unsigned char>& compressed, std::string_view name, JpegSize size) {
  SurfacePtr levels(cairo_image_surface_create(CAIRO_FORMAT_A8, size.width, size.height));
  CheckMade(levels.get());
  cairo_surface_flush(levels.get());
  DecodeJpegGrayInto(compressed, name, size, cairo_image_surface_get_data(levels.get()),
                     cairo_image_surface_get_stride(levels.get()));
  cairo_surface_mark_dirty(levels.get());
  return levels;
}

// Decodes a strip at a time into a small image made for `levels` (for a display's surface, memory the
// server reads straight from), each strip copied into `levels` as it is done. Flushing the strip
// waits until the server has read it, so that it can be written again. (From a plain image, cairo
// would copy every strip into fresh shared memory first, and the process would keep all of it.)
void DecodeInStrips(const std::vector<unsigned char>& compressed, std::string_view name, JpegSize size,
                    cairo_surface_t* levels) {
  const int strip_rows = std::min(kStripRows, size.height);
  SurfacePtr strip(cairo_surface_create_similar_image(levels, CAIRO_FORMAT_A8, size.width, strip_rows));
  CheckMade(strip.get());
  ContextPtr cr(cairo_create(levels));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_surface_flush(strip.get());
  DecodeJpegGrayStrips(compressed, name, size, cairo_image_surface_get_data(strip.get()),
                       cairo_image_surface_get_stride(strip.get()), strip_rows, [&](int first, int rows) {
                         cairo_surface_mark_dirty(strip.get());
                         cairo_set_source_surface(cr.get(), strip.get(), 0, first);
                         cairo_rectangle(cr.get(), 0, first, size.width, rows);
                         cairo_fill(cr.get());
                         cairo_surface_flush(strip.get());  // (written again next)
                       });
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

}  // namespace

cairo_surface_t* TJPEGImage::Surface(cairo_surface_t* target) const {
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  if (surface_ || compressed_.empty()) return surface_.get();
  std::vector<unsigned char> compressed = std::move(compressed_);  // decoded once, whatever comes of it
  compressed_ = {};
  JpegLibrary jpeg = std::move(jpeg_);  // let go once decoded
  const JpegSize size{width_, height_};
  SurfacePtr levels;
  if (target && cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
    levels.reset(cairo_surface_create_similar(target, CAIRO_CONTENT_ALPHA, width_, height_));
    CheckMade(levels.get());
  }
  // A target that keeps nothing elsewhere gets an image surface (so may one that cannot).
  if (!levels || cairo_surface_get_type(levels.get()) == CAIRO_SURFACE_TYPE_IMAGE)
    levels = DecodeToImage(compressed, name_, size);
  else
    DecodeInStrips(compressed, name_, size, levels.get());
  surface_ = std::move(levels);
  return surface_.get();
}

void TJPEGImage::Prepare(cairo_surface_t* target) const {
  try {
    Surface(target);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void TJPEGImage::Release() const {
  if (surface_ && cairo_surface_get_type(surface_.get()) != CAIRO_SURFACE_TYPE_IMAGE) surface_.reset();
}

void TJPEGImage::Draw(TCanvas& canvas, Point at) const {
  if (cairo_surface_t* levels = Surface(canvas.Target())) canvas.DrawGreyLevels(levels, width_, height_, at);
}

void RegisterJpegFormat() {
  for (const char* extension : {"jpeg", "jpg"})
    TPicture::RegisterFileFormat(extension, "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
}

}  // namespace tk
