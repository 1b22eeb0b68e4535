#include "toolkit/graphics/jpeg_image.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "toolkit/graphics/canvas.h"

namespace tk {
namespace {

// Rows sent at a time to a picture kept elsewhere: 19 KB of a 604-pixel-wide picture.
constexpr int kStripRows = 32;

void CheckMade(cairo_surface_t* surface) {
  // cairo reports failure through the surface's status, never by returning null.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

// Copies `image` into `levels` a strip at a time through a small image made for it (for a display's
// surface, memory the server reads straight from). Flushing the strip waits until the server has read
// it, so that it can be written again. (From the whole image, cairo would copy it into fresh shared
// memory first, and the process would keep all of it.)
void SendInStrips(const GrayImage& image, cairo_surface_t* levels) {
  const int strip_rows = std::min(kStripRows, image.height);
  SurfacePtr strip(cairo_surface_create_similar_image(levels, CAIRO_FORMAT_A8, image.width, strip_rows));
  CheckMade(strip.get());
  ContextPtr cr(cairo_create(levels));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  unsigned char* rows = cairo_image_surface_get_data(strip.get());
  const int stride = cairo_image_surface_get_stride(strip.get());
  for (int first = 0; first < image.height; first += strip_rows) {
    const int n = std::min(strip_rows, image.height - first);
    cairo_surface_flush(strip.get());
    for (int y = 0; y < n; ++y)
      std::memcpy(rows + static_cast<std::size_t>(y) * stride,
                  image.pixels.data() + static_cast<std::size_t>(first + y) * image.stride, image.width);
    cairo_surface_mark_dirty(strip.get());
    cairo_set_source_surface(cr.get(), strip.get(), 0, first);
    cairo_rectangle(cr.get(), 0, first, image.width, n);
    cairo_fill(cr.get());
  }
  cairo_surface_flush(strip.get());
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

}  // namespace

void TJPEGImage::LoadFromBytes(Bytes bytes, std::string_view name) {
  const GrayImage header = decode_(bytes, name, JpegRead::kHeader);  // throws, leaving what was loaded before
  compressed_.assign(bytes.begin(), bytes.end());
  name_ = name;
  width_ = header.width;
  height_ = header.height;
  levels_.reset();
  pixels_ = {};
}

void TJPEGImage::Prepare(cairo_surface_t* target) {
  if (!compressed_.empty()) {
    GrayImage pixels = decode_(compressed_, name_, JpegRead::kPixels);  // throws, changing nothing
    SurfacePtr levels(cairo_image_surface_create_for_data(pixels.pixels.data(), CAIRO_FORMAT_A8, pixels.width,
                                                          pixels.height, pixels.stride));
    CheckMade(levels.get());
    levels_ = std::move(levels);
    pixels_ = std::move(pixels);  // (the vector's buffer, which levels_ shows, moves with it)
    compressed_ = {};
  }
  if (!target || cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE || pixels_.pixels.empty()) return;
  SurfacePtr kept(cairo_surface_create_similar(target, CAIRO_CONTENT_ALPHA, width_, height_));
  CheckMade(kept.get());
  // A target that cannot keep it elsewhere keeps drawing from the image here.
  if (cairo_surface_get_type(kept.get()) == CAIRO_SURFACE_TYPE_IMAGE) return;
  SendInStrips(pixels_, kept.get());
  levels_ = std::move(kept);
  pixels_ = {};
}

void TJPEGImage::Release() {
  if (pixels_.pixels.empty()) levels_.reset();  // an image here needs no device, and stays
}

void TJPEGImage::Draw(TCanvas& canvas, Point at) const {
  if (levels_) canvas.DrawGreyLevels(levels_.get(), width_, height_, at);
}

void RegisterJpegFormat(JpegDecoder decode) {
  for (const char* extension : {"jpeg", "jpg"})
    TPicture::RegisterFileFormat(extension, "JPEG Image File",
                                 [decode] { return std::make_unique<TJPEGImage>(decode); });
}

}  // namespace tk
