#include "toolkit/graphics/jpeg_image.h"

#include <cstdint>
#include <new>

#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/jpeg_decoder.h"

namespace tk {

void TJPEGImage::LoadFromBytes(Bytes bytes, std::string_view name) {
  const GrayImage gray = DecodeJpegGray(bytes, name);
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, gray.width, gray.height));
  // cairo reports failure through the surface's status, never by returning null.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();

  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < gray.height; ++y) {
    const unsigned char* in = gray.pixels.data() + static_cast<std::size_t>(y) * gray.width;
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < gray.width; ++x) out[x] = in[x] * 0x010101u;  // RGB24 is 0x00RRGGBB
  }
  cairo_surface_mark_dirty(surface.get());
  surface_ = std::move(surface);
}

int TJPEGImage::Width() const { return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0; }

int TJPEGImage::Height() const { return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0; }

void TJPEGImage::Draw(TCanvas& canvas, Point at) const {
  if (!surface_) return;
  cairo_t* cr = canvas.Cairo();
  cairo_save(cr);
  cairo_set_source_surface(cr, surface_.get(), at.x, at.y);
  // Whole-pixel offsets and no scaling: a straight copy, never a resampled one.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, at.x, at.y, Width(), Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void RegisterJpegFormat() {
  for (const char* extension : {"jpeg", "jpg"})
    TPicture::RegisterFileFormat(extension, "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
}

}  // namespace tk
