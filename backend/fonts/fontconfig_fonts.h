#pragma once
// The desktop's font service: faces found through fontconfig and loaded by FreeType (through cairo's
// FreeType backend). Families that are not installed fall back to metric-compatible substitutes.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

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
  // Waits for the background load, if one runs, so that a program that gives up before asking for a
  // face never exits while a thread of ours is still reading files. Faces that cairo still holds stay
  // usable: each keeps the FreeType library it was loaded with.
  ~FontconfigFonts() override;

  cairo_font_face_t* Face(std::string_view family, bool bold) override;

 private:
  // The pattern of the face to load, the caller's to destroy.
  FcPattern* Find(std::string_view family, bool bold);
  void WaitForConfiguration();
  FT_Face LoadFace(FcPattern* match);

  // Ours alone: each service matches against its own configuration and loads into its own library.
  std::future<FcConfig*> loading_;
  FcConfig* config_ = nullptr;
  FT_Library library_ = nullptr;  // made with the first face read
  std::map<std::tuple<std::string, bool>, tk::FontFacePtr> faces_;
};

// The configuration the font service loads: only where the fonts and their caches are. Null when
// those places hold no fonts (the service then loads the system's whole configuration). The caller
// owns the result (FcConfigDestroy).
FcConfig* CreateShortFontConfiguration();

}  // namespace backend
