#pragma once
// A font service that needs nothing installed: every family is one made-up face whose glyphs are
// blank, half an em wide, with an ascent of 0.8 em and a descent of 0.2 em. Text measures the same on
// every machine, so a run that lays forms out without looking at them (the reader's fuzz target)
// depends neither on the desktop's fonts nor on fontconfig's start-up.
#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/fonts.h"

namespace backend {

class HeadlessFonts : public tk::FontProvider {
 public:
  HeadlessFonts();

  cairo_font_face_t* Face(std::string_view family, bool bold) override;

 private:
  tk::FontFacePtr face_;
};

}  // namespace backend
