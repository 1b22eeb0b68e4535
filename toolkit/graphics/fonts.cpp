#include "toolkit/graphics/fonts.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

namespace tk {
namespace {

FontProvider* g_provider = nullptr;

struct ScaledKey {
  std::string name;
  int height;
  bool bold;
  auto operator<=>(const ScaledKey&) const = default;
};

struct ScaledEntry {
  cairo_scaled_font_t* font;
  FontMetrics metrics;
};

// Never destroyed: controls released late at exit may still measure text.
std::map<ScaledKey, ScaledEntry>& Cache() {
  static auto* cache = new std::map<ScaledKey, ScaledEntry>;
  return *cache;
}

// Text is hinted to whole pixels and antialiased in grey, so that glyphs sit on the pixel grid.
cairo_font_options_t* Options() {
  static cairo_font_options_t* options = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    return o;
  }();
  return options;
}

const ScaledEntry& Entry(const TFont& font) {
  ScaledKey key{font.Name, font.Height, font.Bold};
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (!g_provider) throw std::logic_error("no font provider installed");
  cairo_font_face_t* face = g_provider->Face(font.Name, font.Bold);
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, font.Height, font.Height);
  cairo_matrix_init_identity(&identity);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, Options());
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(scaled, &extents);
  FontMetrics metrics{static_cast<int>(std::lround(extents.ascent)),
                      static_cast<int>(std::lround(extents.descent))};
  return cache.emplace(key, ScaledEntry{scaled, metrics}).first->second;
}

}  // namespace

void Fonts::SetProvider(FontProvider* provider) {
  if (provider == g_provider) return;
  for (auto& [key, entry] : Cache()) cairo_scaled_font_destroy(entry.font);
  Cache().clear();
  g_provider = provider;
}

FontProvider* Fonts::Provider() { return g_provider; }

cairo_scaled_font_t* Fonts::Scaled(const TFont& font) { return Entry(font).font; }

FontMetrics Fonts::Metrics(const TFont& font) { return Entry(font).metrics; }

int Fonts::TextWidth(const TFont& font, std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::string text(utf8);  // cairo wants a terminated string
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(Entry(font).font, text.c_str(), &extents);
  return static_cast<int>(std::lround(extents.x_advance));
}

}  // namespace tk
