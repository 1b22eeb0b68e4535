#pragma once
// JPEG pictures, shown in grey: decoded once at full scale and kept at one byte a pixel (an 8-bit
// alpha surface, a quarter of a colour copy); each grey level g is painted as the colour (g, g, g).
#include <cairo.h>

#include <memory>

#include "toolkit/graphics/picture.h"

namespace tk {

class TJPEGImage : public TGraphic {
 public:
  // Throws PictureError (naming the picture and the decoder's complaint) for damaged or truncated bytes.
  void LoadFromBytes(Bytes bytes, std::string_view name) override;
  int Width() const override;
  int Height() const override;
  void Draw(TCanvas& canvas, Point at) const override;

  // The decoded grey levels as an A8 surface; null before a successful load.
  cairo_surface_t* Surface() const { return surface_.get(); }

 private:
  struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

// The platform's start-up calls this once: JPEG pictures under ".jpeg" and ".jpg".
void RegisterJpegFormat();

}  // namespace tk
