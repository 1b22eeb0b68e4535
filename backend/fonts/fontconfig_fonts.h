#pragma once
// The desktop's font service: faces found through fontconfig and loaded by FreeType (through cairo's
// FreeType backend). Families that are not installed fall back to metric-compatible substitutes.
#include <fontconfig/fontconfig.h>

#include <future>
#include <map>
#include <string>
#include <tuple>

#include "toolkit/graphics/fonts.h"

namespace backend {

class FontconfigFonts : public tk::FontProvider {
 public:
  // Starts loading fontconfig's configuration and caches on a thread of its own, so that the program
  // opens its display and reads its window meanwhile; the first face asked for waits for it.
  FontconfigFonts();
  ~FontconfigFonts() override;

  cairo_font_face_t* Face(std::string_view family, bool bold) override;

  // The family fontconfig actually chose for a request, for tests and diagnostics.
  std::string ResolvedFamily(std::string_view family, bool bold);

 private:
  struct Match;
  Match Find(std::string_view family, bool bold);
  void WaitForConfiguration();

  std::future<bool> initialised_;
  bool configured_ = false;
  std::map<std::tuple<std::string, bool>, cairo_font_face_t*> faces_;
};

// The configuration the font service loads: only where the fonts and their caches are. Null when
// those places hold no fonts (the service then loads the system's whole configuration). The caller
// owns the result (FcConfigDestroy).
FcConfig* CreateShortFontConfiguration();

// Installs one process-wide FontconfigFonts as the library's font provider (idempotent).
void InstallFontconfigFonts();

}  // namespace backend
