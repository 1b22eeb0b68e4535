#pragma once
// The desktop's font service: faces found through fontconfig and loaded by FreeType (through cairo's
// FreeType backend). Families that are not installed fall back to metric-compatible substitutes.
#include <fontconfig/fontconfig.h>

#include <future>
#include <map>
#include <string>
#include <tuple>

#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/fonts.h"

namespace backend {

class FontconfigFonts : public tk::FontProvider {
 public:
  // Starts loading fontconfig's configuration and caches on a thread of its own, so that the program
  // opens its display and reads its window meanwhile; the first face asked for waits for it.
  FontconfigFonts();
  ~FontconfigFonts() override;

  cairo_font_face_t* Face(std::string_view family, bool bold) override;

  // Waits for the background load, if one runs: a program that gives up before asking for a face
  // calls it, so that it never exits while a thread of ours is still starting or reading files.
  void FinishLoading();

 private:
  // The pattern of the face to load, the caller's to destroy.
  FcPattern* Find(std::string_view family, bool bold);
  void WaitForConfiguration();

  std::future<bool> initialised_;
  bool configured_ = false;
  std::map<std::tuple<std::string, bool>, tk::FontFacePtr> faces_;
};

// The configuration the font service loads: only where the fonts and their caches are. Null when
// those places hold no fonts (the service then loads the system's whole configuration). The caller
// owns the result (FcConfigDestroy).
FcConfig* CreateShortFontConfiguration();

// The process-wide FontconfigFonts, created (and its configuration started loading) on first use.
FontconfigFonts& SharedFontconfigFonts();

}  // namespace backend
