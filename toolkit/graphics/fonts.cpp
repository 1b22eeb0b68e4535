#include "toolkit/graphics/fonts.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/graphics_state.h"

namespace tk {
namespace {

// Text is hinted to whole pixels and antialiased in gray, so that glyphs sit on the pixel grid. The
// rest as a surface adds them when drawing (glyph positions rounded): then the font text is measured
// with is the one it is drawn with, and each glyph is loaded and hinted for both at once.
FontOptionsPtr MakeOptions() {
  FontOptionsPtr options(cairo_font_options_create());
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  cairo_surface_get_font_options(surface.get(), options.get());
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
  return options;
}

const GraphicsState::ScaledEntry& Entry(const TFont& font) {
  GraphicsState& state = CurrentGraphics();
  GraphicsState::ScaledKey key{font.Name, font.Height, font.Bold};
  auto& cache = state.scaled_fonts;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (!state.font_provider) throw std::logic_error("no font provider installed");
  cairo_font_face_t* face = state.font_provider->Face(font.Name, font.Bold);
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, font.Height, font.Height);
  cairo_matrix_init_identity(&identity);
  if (!state.font_options) state.font_options = MakeOptions();
  ScaledFontPtr scaled(cairo_scaled_font_create(face, &size, &identity, state.font_options.get()));
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(scaled.get(), &extents);
  FontMetrics metrics{static_cast<int>(std::lround(extents.ascent)),
                      static_cast<int>(std::lround(extents.descent))};
  return cache.emplace(key, GraphicsState::ScaledEntry{std::move(scaled), metrics}).first->second;
}

}  // namespace

void Fonts::SetProvider(std::unique_ptr<FontProvider> provider) {
  GraphicsState& state = CurrentGraphics();
  state.DropScaledFonts();
  state.font_provider = std::move(provider);
}

FontProvider* Fonts::Provider() { return CurrentGraphics().font_provider.get(); }

cairo_scaled_font_t* Fonts::Scaled(const TFont& font) { return Entry(font).font.get(); }

FontMetrics Fonts::Metrics(const TFont& font) { return Entry(font).metrics; }

int Fonts::TextWidth(const TFont& font, std::string_view utf8) {
  if (utf8.empty()) return 0;
  cairo_scaled_font_t* scaled = Entry(font).font.get();
  std::string text(utf8);  // cairo wants a terminated string
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(scaled, text.c_str(), &extents);
  return static_cast<int>(std::lround(extents.x_advance));
}

}  // namespace tk
