#include "toolkit/graphics/jpeg_image.h"

#include <cstring>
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

cairo_surface_t* TJPEGImage::Surface() const {
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  if (surface_ || compressed_.empty()) return surface_.get();
  std::vector<unsigned char> compressed = std::move(compressed_);  // decoded once, whatever comes of it
  compressed_ = {};
  JpegLibrary jpeg = std::move(jpeg_);  // let go once decoded
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_));
  // cairo reports failure through the surface's status, never by returning null.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();

  cairo_surface_flush(surface.get());
  DecodeJpegGrayInto(compressed, name_, {width_, height_}, cairo_image_surface_get_data(surface.get()),
                     cairo_image_surface_get_stride(surface.get()));
  cairo_surface_mark_dirty(surface.get());
  surface_ = std::move(surface);
  return surface_.get();
}

void TJPEGImage::Prepare() const {
  try {
    Surface();
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void TJPEGImage::Draw(TCanvas& canvas, Point at) const {
  if (cairo_surface_t* levels = Surface()) canvas.DrawGreyLevels(levels, at);
}

void RegisterJpegFormat() {
  for (const char* extension : {"jpeg", "jpg"})
    TPicture::RegisterFileFormat(extension, "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
}

}  // namespace tk
