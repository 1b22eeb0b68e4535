// The faces the font service loads: an installed family as asked, a family of the window
// descriptions' era that is not installed as its metric-compatible substitute, in the weight asked,
// and an unknown family as some installed face rather than none. (The substitutes are the fonts the
// set-up script installs.)
#include <cairo-ft.h>
#include <gtest/gtest.h>

#include <string>

#include "backend/fonts/fontconfig_fonts.h"

namespace {

struct LoadedFace {
  std::string family;
  bool bold = false;
};

LoadedFace Load(cairo_font_face_t* face) {
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, 13, 13);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
  cairo_font_options_destroy(options);
  LoadedFace loaded;
  if (FT_Face ft = cairo_ft_scaled_font_lock_face(font)) {
    loaded.family = ft->family_name ? ft->family_name : "";
    loaded.bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    cairo_ft_scaled_font_unlock_face(font);
  }
  cairo_scaled_font_destroy(font);
  return loaded;
}

TEST(FontChoice, InstalledFamiliesAsAskedAndMissingOnesAsTheirSubstitutes) {
  struct Case {
    const char* asked;
    bool bold;
    const char* loaded;
  };
  const Case cases[] = {
      {"Liberation Serif", false, "Liberation Serif"},
      {"Liberation Mono", true, "Liberation Mono"},
      {"Times New Roman", false, "Liberation Serif"},
      {"Times New Roman", true, "Liberation Serif"},
      {"MS Sans Serif", false, "Liberation Sans"},
      {"ms sans serif", true, "Liberation Sans"},
      {"Courier New", false, "Liberation Mono"},
      {"Arial", true, "Liberation Sans"},
  };
  backend::FontconfigFonts fonts;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asked) + (c.bold ? " bold" : ""));
    LoadedFace loaded = Load(fonts.Face(c.asked, c.bold));
    // Where a test machine has the family itself installed, that is the right choice too.
    if (loaded.family != c.asked) {
      EXPECT_EQ(loaded.family, c.loaded);
    }
    EXPECT_EQ(loaded.bold, c.bold);
  }
}

TEST(FontChoice, AnUnknownFamilyGetsAnInstalledFace) {
  backend::FontconfigFonts fonts;
  cairo_font_face_t* face = fonts.Face("No Such Family Anywhere", false);
  ASSERT_NE(face, nullptr);
  EXPECT_FALSE(Load(face).family.empty());
  EXPECT_EQ(fonts.Face("No Such Family Anywhere", false), face) << "a face is loaded once";
}

}  // namespace
