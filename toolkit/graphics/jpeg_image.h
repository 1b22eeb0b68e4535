#pragma once
// JPEG pictures, shown in gray: decoded at full scale and kept at one byte a pixel (an 8-bit alpha
// surface, a quarter of a colour copy); each gray level g is painted as the colour (g, g, g).
// Loading reads the header alone; preparing decodes, once the window's first frame is on the screen
// (so that a picture still covered then costs the start nothing), and reports damage inside. Drawing
// never decodes and never fails: before it is prepared, the picture draws nothing. Prepared for a
// window on a display, the pixels go to the display's server a strip at a time as they are decoded,
// so that this process never holds them all.
#include <cairo.h>

#include <string>
#include <vector>

#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/gray_image.h"
#include "toolkit/graphics/picture.h"

namespace tk {

class TJPEGImage : public TGraphic {
 public:
  // `decode` is the platform's (JpegDecoder).
  explicit TJPEGImage(JpegDecoder decode) : decode_(decode) {}

  // Reads the header of `bytes` and keeps them. Throws PictureError (naming the picture and the
  // decoder's complaint) for bytes that are not a JPEG, or are cut short, keeping what it held.
  void LoadFromBytes(Bytes bytes, std::string_view name) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Draw(TCanvas& canvas, Point at) const override;
  // Decodes the first time; throws PictureError for damage inside, changing nothing.
  void Prepare(cairo_surface_t* target) override;
  void Release() override;

  // The gray levels drawn: an A8 image surface, or once prepared for a `target` of another kind, a
  // surface like it holding alpha alone. Null until prepared, and after Release.
  cairo_surface_t* Surface() const { return levels_.get(); }

 private:
  JpegDecoder decode_;
  int width_ = 0;
  int height_ = 0;
  std::string name_;
  std::vector<unsigned char> compressed_;  // until decoded
  SurfacePtr levels_;
};

// The platform's start-up calls this once: JPEG pictures under ".jpeg" and ".jpg", decoded by `decode`.
void RegisterJpegFormat(JpegDecoder decode);

}  // namespace tk
