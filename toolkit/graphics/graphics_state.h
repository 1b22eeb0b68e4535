#pragma once
// The graphics layer's part of the toolkit context (toolkit/app/context.h): the desktop's font
// service (its own, with whatever the service keeps), the fonts sized from it, the picture formats,
// and the system colours in use. Each layer's part extends the one below it and the context is the
// whole, so that one pointer, kept here, says which context is current: Fonts and TPicture reach its
// graphics part through CurrentGraphics(), the layers above theirs from the same pointer.
#include <cairo.h>

#include <map>
#include <memory>
#include <string>

#include "toolkit/base/colors.h"
#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/fonts.h"
#include "toolkit/graphics/picture.h"

namespace tk {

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

  GraphicsState(const GraphicsState&) = delete;
  GraphicsState& operator=(const GraphicsState&) = delete;
  void DropScaledFonts() { scaled_fonts.clear(); }

  // Before the sized fonts, so that they are released while the faces they were made from exist.
  std::unique_ptr<FontProvider> font_provider;
  FontOptionsPtr font_options;  // made with the first font
  std::map<ScaledKey, ScaledEntry> scaled_fonts;
  std::map<std::string, PictureFileFormat, std::less<>> picture_formats;
  SystemColorTable system_colors = SystemColorTable::Standard();

 protected:
  // Only as a part of a whole context, which alone makes itself current.
  GraphicsState() = default;
  virtual ~GraphicsState() = default;
  static void MakeCurrent(GraphicsState* context);
};

// Throws std::logic_error when no context is current.
GraphicsState& CurrentGraphics();
// The current context, as far as this layer knows it; null when none.
GraphicsState* CurrentContextIfAny();

}  // namespace tk
