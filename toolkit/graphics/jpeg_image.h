#pragma once
// JPEG pictures, shown in grey: decoded once at full scale and kept at one byte a pixel (an 8-bit
// alpha surface, a quarter of a colour copy); each grey level g is painted as the colour (g, g, g).
// Loading checks the picture's header and ends and keeps the compressed bytes; the pixels are decoded
// when first drawn or prepared (after the first frame), so a picture still hidden when the window
// first shows costs its start nothing. They are kept like the surface drawn on: for a window on a
// display, on the display's server, sent a strip at a time, so that this process never holds them.
#include <cairo.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/picture.h"

namespace tk {

struct JpegFunctions;  // libjpeg's calls, toolkit/graphics/jpeg_library.h

class TJPEGImage : public TGraphic {
 public:
  // Throws PictureError (naming the picture and the decoder's complaint) for bytes that are not a
  // JPEG, or are cut short. Damage inside the picture shows when it is decoded.
  void LoadFromBytes(Bytes bytes, std::string_view name) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // The first draw decodes; a picture found damaged then throws PictureError once and is never shown.
  void Draw(TCanvas& canvas, Point at) const override;
  void Prepare(cairo_surface_t* target) const override;
  void Release() const override;

  // The decoded grey levels (decoding them if not yet done): an A8 image surface, or, for a `target`
  // of another kind, a surface like it holding alpha alone. Null before a successful load, or for a
  // damaged picture (whose PictureError is thrown the first time).
  cairo_surface_t* Surface(cairo_surface_t* target = nullptr) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::string name_;
  mutable std::vector<unsigned char> compressed_;  // until decoded
  // libjpeg, held from loading until decoding, so that it is not unloaded and loaded again between.
  mutable std::shared_ptr<const JpegFunctions> jpeg_;
  mutable SurfacePtr surface_;
  mutable std::exception_ptr failure_;  // found by Prepare, thrown by the first draw
};

// The platform's start-up calls this once: JPEG pictures under ".jpeg" and ".jpg".
void RegisterJpegFormat();

}  // namespace tk
