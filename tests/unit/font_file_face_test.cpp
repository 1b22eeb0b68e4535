// A face that reads its font file in blocks gives FreeType the same font as the file mapped whole:
// every glyph of the faces the quiz uses loads (hinted, as drawn) to the same outline and advance.
// A missing file or one that is no font gives no face.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <string>

#include "backend/fonts/font_file_face.h"

namespace {

std::string FileOf(const char* family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
  if (match) FcPatternDestroy(match);
  return file;
}

// What a glyph loads to: its advance and its outline's points and tags.
std::string Glyph(FT_Face face, FT_UInt index) {
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return "error";
  const FT_GlyphSlot slot = face->glyph;
  std::string out = std::to_string(slot->advance.x) + ":";
  for (int i = 0; i < slot->outline.n_points; ++i)
    out += std::to_string(slot->outline.points[i].x) + "," + std::to_string(slot->outline.points[i].y) + "," +
           std::to_string(slot->outline.tags[i]) + ";";
  return out;
}

TEST(FontFileFace, EveryGlyphAsFromTheMappedFile) {
  ASSERT_TRUE(FcInit());
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (auto [family, bold] : {std::pair{"Liberation Serif", false}, {"Liberation Serif", true}, {"Liberation Sans", false}}) {
    std::string file = FileOf(family, bold);
    SCOPED_TRACE(file);
    ASSERT_FALSE(file.empty());
    FT_Face mapped = nullptr;
    ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &mapped), 0);
    FT_Face read = backend::OpenFontFileFace(library, file.c_str(), 0);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->num_glyphs, mapped->num_glyphs);
    ASSERT_EQ(FT_Set_Pixel_Sizes(mapped, 0, 16), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(read, 0, 16), 0);
    int differing = 0;
    for (FT_UInt index = 0; index < static_cast<FT_UInt>(mapped->num_glyphs); ++index)
      if (Glyph(read, index) != Glyph(mapped, index) && ++differing <= 3) ADD_FAILURE() << "glyph " << index;
    EXPECT_EQ(differing, 0);
    FT_Done_Face(read);
    FT_Done_Face(mapped);
  }
  FT_Done_FreeType(library);
}

TEST(FontFileFace, NoFaceFromAMissingFileOrOneThatIsNoFont) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(backend::OpenFontFileFace(library, "/nonexistent/font.ttf", 0), nullptr);
  std::string not_a_font = testing::TempDir() + "not_a_font.ttf";
  std::FILE* f = std::fopen(not_a_font.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("this is no font, only some text of a few dozen bytes\n", f);
  std::fclose(f);
  EXPECT_EQ(backend::OpenFontFileFace(library, not_a_font.c_str(), 0), nullptr);
  std::remove(not_a_font.c_str());
  FT_Done_FreeType(library);
}

}  // namespace
