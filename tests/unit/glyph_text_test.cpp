// Text measured and drawn from FreeType's glyph images (backend/fonts/glyph_text.h) comes out exactly
// as cairo's own text path gives it: every text of the window description and both alphabets, in the
// faces the quiz uses at the sizes of every screen density, dark on light and light on dark, to the
// byte; widths to the pixel. What that path cannot draw the same way goes back to cairo.
#include "backend/fonts/glyph_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "backend/fonts/fontconfig_fonts.h"
#include "toolkit/app/context.h"
#include "toolkit/graphics/fonts.h"

namespace {

// The texts to draw: every string of the window description, and each alphabet with digits and signs.
std::vector<std::string> Texts() {
  std::set<std::string> texts = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789",
      "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
      "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ «»—–…№ fj ff Ту Ау Үү",
  };
  std::ifstream file(std::string(QUIZ_SOURCE_DIR) + "/resources/Unit1.json");
  const nlohmann::json form = nlohmann::json::parse(file);
  auto collect = [&](const auto& self, const nlohmann::json& value) -> void {
    if (value.is_string() && !value.get<std::string>().empty()) texts.insert(value.get<std::string>());
    if (value.is_structured())
      for (const auto& item : value) self(self, item);
  };
  collect(collect, form);
  return {texts.begin(), texts.end()};
}

struct Pixels {
  std::vector<unsigned char> bytes;
  bool operator==(const Pixels&) const = default;
};

template <typename DrawText>
Pixels Draw(int width, int height, bool dark, DrawText draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, dark ? 0.1 : 0.95, dark ? 0.15 : 0.9, dark ? 0.3 : 0.85);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, dark ? 1 : 0, dark ? 0.9 : 0.2, dark ? 0.6 : 0.1);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Pixels pixels{{data, data + cairo_image_surface_get_stride(surface) * height}};
  cairo_surface_destroy(surface);
  return pixels;
}

class GlyphText : public ::testing::Test {
 protected:
  GlyphText() : context_(tk::CreateContext()) { tk::Fonts::SetProvider(&backend::SharedFontconfigFonts()); }
  ~GlyphText() override { tk::DestroyContext(context_); }

 private:
  tk::Context* context_;
};

TEST_F(GlyphText, DrawsAndMeasuresEveryTextAsCairoDoes) {
  const std::vector<std::string> texts = Texts();
  ASSERT_GT(texts.size(), 100u) << "the window description's texts were not read";
  backend::FontconfigFonts& fonts = backend::SharedFontconfigFonts();
  for (const char* family : {"Times New Roman", "MS Sans Serif"})
    for (bool bold : {false, true})
      // The description's sizes at 96 pixels an inch, and up to twice that.
      for (int height : {9, 11, 13, 16, 19, 21, 25, 32, 38, 42, 50}) {
        tk::TFont font;
        font.Name = family;
        font.Bold = bold;
        font.Height = height;
        cairo_scaled_font_t* scaled = tk::Fonts::Scaled(font);
        const int baseline = tk::Fonts::Metrics(font).ascent + 2;
        for (const std::string& text : texts) {
          SCOPED_TRACE(std::string(family) + (bold ? " bold " : " ") + std::to_string(height) + ": " + text);
          cairo_text_extents_t extents;
          cairo_scaled_font_text_extents(scaled, text.c_str(), &extents);
          int width = -1;
          ASSERT_TRUE(fonts.TextWidth(scaled, text, &width));
          EXPECT_EQ(width, std::lround(extents.x_advance));
          const int w = width + 2 * height, h = 2 * height + 8;
          for (bool dark : {false, true}) {
            Pixels cairos = Draw(w, h, dark, [&](cairo_t* cr) {
              cairo_set_scaled_font(cr, scaled);
              cairo_move_to(cr, 5, baseline);
              cairo_show_text(cr, text.c_str());
            });
            bool drawn = false;
            Pixels ours = Draw(w, h, dark, [&](cairo_t* cr) { drawn = fonts.ShowText(cr, scaled, 5, baseline, text); });
            ASSERT_TRUE(drawn);
            ASSERT_TRUE(ours == cairos) << (dark ? "light on dark" : "dark on light");
          }
        }
      }
}

// A face whose pattern asks cairo to change its glyphs (a synthetic bold or slant, its own hinting or
// antialiasing, colour sub-pixels) is left to cairo.
TEST(GlyphTextPattern, OnlyPlainFacesAreDrawnHere) {
  struct Case {
    const char* what;
    void (*add)(FcPattern*);
    bool allowed;
  };
  const Case cases[] = {
      {"plain", [](FcPattern*) {}, true},
      {"hinted fully (the toolkit's slight hinting overrides it)",
       [](FcPattern* p) { FcPatternAddInteger(p, FC_HINT_STYLE, FC_HINT_FULL); }, true},
      {"emboldened", [](FcPattern* p) { FcPatternAddBool(p, FC_EMBOLDEN, FcTrue); }, false},
      {"slanted",
       [](FcPattern* p) {
         FcMatrix m;
         FcMatrixInit(&m);
         m.xy = 0.2;
         FcPatternAddMatrix(p, FC_MATRIX, &m);
       },
       false},
      {"autohinted", [](FcPattern* p) { FcPatternAddBool(p, FC_AUTOHINT, FcTrue); }, false},
      {"unhinted", [](FcPattern* p) { FcPatternAddBool(p, FC_HINTING, FcFalse); }, false},
      {"hint style none", [](FcPattern* p) { FcPatternAddInteger(p, FC_HINT_STYLE, FC_HINT_NONE); }, false},
      {"not antialiased", [](FcPattern* p) { FcPatternAddBool(p, FC_ANTIALIAS, FcFalse); }, false},
      {"sub-pixel order", [](FcPattern* p) { FcPatternAddInteger(p, FC_RGBA, FC_RGBA_RGB); }, false},
      {"vertical", [](FcPattern* p) { FcPatternAddBool(p, FC_VERTICAL_LAYOUT, FcTrue); }, false},
  };
  for (const Case& c : cases) {
    FcPattern* pattern = FcPatternCreate();
    c.add(pattern);
    EXPECT_EQ(backend::PatternAllowsGlyphText(pattern), c.allowed) << c.what;
    FcPatternDestroy(pattern);
  }
}

TEST_F(GlyphText, LeavesToCairoWhatItCannotDrawTheSameWay) {
  tk::TFont font;
  font.Name = "Times New Roman";
  font.Height = 19;
  cairo_scaled_font_t* scaled = tk::Fonts::Scaled(font);
  int width = 0;
  EXPECT_FALSE(backend::GlyphTextWidth(scaled, "a\xff", &width)) << "malformed UTF-8";
  Draw(40, 40, false, [&](cairo_t* cr) {
    EXPECT_FALSE(backend::ShowGlyphText(cr, scaled, 0, 20, "\xd0")) << "malformed UTF-8";
    cairo_translate(cr, 0.5, 0);
    EXPECT_FALSE(backend::ShowGlyphText(cr, scaled, 0, 20, "a")) << "glyphs off the pixel grid";
    cairo_identity_matrix(cr);
    cairo_rotate(cr, 0.1);
    EXPECT_FALSE(backend::ShowGlyphText(cr, scaled, 0, 20, "a")) << "rotated";
  });

  // A font sized with other options than the toolkit's.
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, 19, 19);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  cairo_scaled_font_t* other =
      cairo_scaled_font_create(cairo_scaled_font_get_font_face(scaled), &size, &identity, options);
  cairo_font_options_destroy(options);
  EXPECT_FALSE(backend::OptionsAllowGlyphText(other));
  EXPECT_FALSE(backend::SharedFontconfigFonts().TextWidth(other, "a", &width));
  cairo_scaled_font_destroy(other);
}

}  // namespace
