#pragma once
// Fonts as the controls use them: faces come from the desktop's font service (a FontProvider the
// backend installs), sized to a character height and cached, so each face is loaded and each size
// set up once per toolkit context.
#include <cairo.h>

#include <memory>
#include <string_view>

#include "toolkit/base/font.h"

namespace tk {

// Finds a face for a family name, substituting where that family is not installed.
class FontProvider {
 public:
  virtual ~FontProvider() = default;
  // Never null: a provider falls back to some face rather than fail.
  virtual cairo_font_face_t* Face(std::string_view family, bool bold) = 0;
};

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int Height() const { return ascent + descent; }  // the full text height
};

class Fonts {
 public:
  // The backend installs its provider before any text is measured or drawn; the current context owns
  // it from then on. Another provider replaces it and empties the cache of sized fonts.
  static void SetProvider(std::unique_ptr<FontProvider> provider);
  static FontProvider* Provider();

  static cairo_scaled_font_t* Scaled(const TFont& font);
  static FontMetrics Metrics(const TFont& font);
  static int TextWidth(const TFont& font, std::string_view utf8);
};

}  // namespace tk
