#pragma once
// The desktop's font service on Windows: faces of the fonts Windows has installed, measured and drawn
// by cairo through GDI (cairo's Windows font backend), so text looks as every other program's there.
// Families are taken as outline fonts: a family that Windows has only as a bitmap font ("MS Sans
// Serif" is sserife.fon), or not at all, falls to the outline family with the same metrics.
#include <map>
#include <string>
#include <tuple>

#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/fonts.h"

namespace backend {

class GdiFonts : public tk::FontProvider {
 public:
  cairo_font_face_t* Face(std::string_view family, bool bold) override;

 private:
  std::map<std::tuple<std::string, bool>, tk::FontFacePtr> faces_;
};

// The family GDI is asked for: `family` where it is installed as an outline font, else the first
// installed of its substitutes, else `family` itself (GDI's font mapper then picks a face).
std::wstring OutlineFamilyFor(std::string_view family);

}  // namespace backend
