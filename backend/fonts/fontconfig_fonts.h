#pragma once
// The desktop's font service: faces found through fontconfig and loaded by FreeType (through cairo's
// FreeType backend). Families that are not installed fall back to metric-compatible substitutes.
#include <map>
#include <string>
#include <tuple>

#include "toolkit/graphics/fonts.h"

namespace backend {

class FontconfigFonts : public tk::FontProvider {
 public:
  FontconfigFonts();
  ~FontconfigFonts() override;

  cairo_font_face_t* Face(std::string_view family, bool bold) override;

  // The family fontconfig actually chose for a request, for tests and diagnostics.
  std::string ResolvedFamily(std::string_view family, bool bold);

 private:
  struct Match;
  Match Find(std::string_view family, bool bold);

  std::map<std::tuple<std::string, bool>, cairo_font_face_t*> faces_;
};

// Installs one process-wide FontconfigFonts as the library's font provider (idempotent).
void InstallFontconfigFonts();

}  // namespace backend
