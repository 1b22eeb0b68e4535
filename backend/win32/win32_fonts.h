#pragma once
// The desktop's font service on Windows: GDI's font mapper chooses the installed face for a family
// (outline fonts only: a family Windows has only as a bitmap font, "MS Sans Serif" in sserife.fon,
// or not at all, falls to the outline family with its metrics), GDI hands over that face's font
// file (GetFontData), and FreeType measures and draws it through cairo, as on Linux. So a window lays
// out from the same metrics on every desktop; where GDI has no file to give, cairo draws the face
// through GDI itself.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>
#include <tuple>

#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/fonts.h"

namespace backend {

class GdiFonts : public tk::FontProvider {
 public:
  ~GdiFonts() override;
  cairo_font_face_t* Face(std::string_view family, bool bold) override;

 private:
  FT_Library library_ = nullptr;  // made with the first face read
  std::map<std::tuple<std::string, bool>, tk::FontFacePtr> faces_;
};

// The family GDI is asked for: `family` where it is installed as an outline font, else the first
// installed of its substitutes, else `family` itself (GDI's font mapper then picks a face).
std::wstring OutlineFamilyFor(std::string_view family);

}  // namespace backend
