#pragma once
// The graphics layer's part of the toolkit context (toolkit/app/context.h): the desktop's font
// service (its own, with whatever the service keeps), the fonts sized from it, the picture formats,
// and the system colours in use. Fonts and TPicture reach the current context's part through
// CurrentGraphics(); the context makes its own part current.
#include <cairo.h>

#include <map>
#include <memory>
#include <string>

#include "toolkit/base/colors.h"
#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/fonts.h"
#include "toolkit/graphics/picture.h"

namespace tk {

struct Context;
void SetCurrentContext(Context* context);

struct GraphicsState {
  struct ScaledKey {
    std::string name;
    int height;
    bool bold;
    auto operator<=>(const ScaledKey&) const = default;
  };
  struct ScaledEntry {
    ScaledFontPtr font;
    FontMetrics metrics;
  };

  GraphicsState() = default;
  GraphicsState(const GraphicsState&) = delete;
  GraphicsState& operator=(const GraphicsState&) = delete;
  void DropScaledFonts() { scaled_fonts.clear(); }

  // Before the sized fonts, so that they are released while the faces they were made from exist.
  std::unique_ptr<FontProvider> font_provider;
  FontOptionsPtr font_options;  // made with the first font
  std::map<ScaledKey, ScaledEntry> scaled_fonts;
  std::map<std::string, PictureFileFormat, std::less<>> picture_formats;
  SystemColorTable system_colors = SystemColorTable::Standard();

 private:
  // Only a context makes its part current, with all its other parts.
  friend void SetCurrentContext(Context* context);
  static void MakeCurrent(GraphicsState* state);
};

// Throws std::logic_error when no context is current.
GraphicsState& CurrentGraphics();

}  // namespace tk
