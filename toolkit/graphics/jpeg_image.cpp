#include "toolkit/graphics/jpeg_image.h"

#include <algorithm>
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

// The size alone.
struct Header final : GrayRows {
  int width = 0, height = 0;
  unsigned char* RowsFor(int w, int h, std::size_t*, int*) override {
    width = w;
    height = h;
    return nullptr;
  }
  void StripDone(int, int) override {}
};

// Straight into an image surface's rows, all in one strip.
struct IntoImage final : GrayRows {
  SurfacePtr levels;
  unsigned char* RowsFor(int width, int height, std::size_t* stride, int* rows) override {
    levels.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    CheckMade(levels.get());
    cairo_surface_flush(levels.get());
    *stride = static_cast<std::size_t>(cairo_image_surface_get_stride(levels.get()));
    *rows = height;
    return cairo_image_surface_get_data(levels.get());
  }
  void StripDone(int, int) override { cairo_surface_mark_dirty(levels.get()); }
};

// A strip at a time into a small image made for `levels` (for a display's surface, memory the server
// reads straight from), each strip copied into `levels` as it is done. Flushing the strip waits until
// the server has read it, so that it can be written again. (From a whole image, cairo would copy it
// into fresh shared memory first, and the process would hold all of it.)
struct InStrips final : GrayRows {
  cairo_surface_t* levels;
  SurfacePtr strip;
  ContextPtr cr;
  explicit InStrips(cairo_surface_t* l) : levels(l) {}
  unsigned char* RowsFor(int width, int height, std::size_t* stride, int* rows) override {
    *rows = std::min(kStripRows, height);
    strip.reset(cairo_surface_create_similar_image(levels, CAIRO_FORMAT_A8, width, *rows));
    CheckMade(strip.get());
    cr.reset(cairo_create(levels));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_surface_flush(strip.get());
    *stride = static_cast<std::size_t>(cairo_image_surface_get_stride(strip.get()));
    return cairo_image_surface_get_data(strip.get());
  }
  void StripDone(int first, int count) override {
    cairo_surface_mark_dirty(strip.get());
    cairo_set_source_surface(cr.get(), strip.get(), 0, first);
    cairo_rectangle(cr.get(), 0, first, cairo_image_surface_get_width(strip.get()), count);
    cairo_fill(cr.get());
    cairo_surface_flush(strip.get());  // (written again next)
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
  }
};

}  // namespace

void TJPEGImage::LoadFromBytes(Bytes bytes, std::string_view name) {
  Header header;
  decode_(bytes, name, header);  // throws, leaving what was loaded before
  compressed_.assign(bytes.begin(), bytes.end());
  name_ = name;
  width_ = header.width;
  height_ = header.height;
  levels_.reset();
}

void TJPEGImage::Prepare(cairo_surface_t* target) {
  if (compressed_.empty()) return;
  SurfacePtr kept;
  if (target && cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
    kept.reset(cairo_surface_create_similar(target, CAIRO_CONTENT_ALPHA, width_, height_));
    CheckMade(kept.get());
  }
  // A target that keeps nothing elsewhere gets an image surface here (so may one that cannot).
  if (kept && cairo_surface_get_type(kept.get()) != CAIRO_SURFACE_TYPE_IMAGE) {
    InStrips strips(kept.get());
    decode_(compressed_, name_, strips);  // throws, changing nothing
  } else {
    IntoImage image;
    decode_(compressed_, name_, image);
    kept = std::move(image.levels);
  }
  levels_ = std::move(kept);
  compressed_ = {};
}

void TJPEGImage::Release() {
  // An image here needs no device, and stays.
  if (levels_ && cairo_surface_get_type(levels_.get()) != CAIRO_SURFACE_TYPE_IMAGE) levels_.reset();
}

void TJPEGImage::Draw(TCanvas& canvas, Point at) const {
  if (levels_) canvas.DrawGrayLevels(levels_.get(), width_, height_, at);
}

void RegisterJpegFormat(JpegDecoder decode) {
  for (const char* extension : {"jpeg", "jpg"})
    TPicture::RegisterFileFormat(extension, [decode] { return std::make_unique<TJPEGImage>(decode); });
}

}  // namespace tk
