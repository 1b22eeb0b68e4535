#include "backend/fonts/glyph_text.h"

#include <cairo-ft.h>
#include <fontconfig/fcfreetype.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "toolkit/graphics/cairo_ptr.h"

namespace backend {
namespace {

// The load cairo's FreeType backend makes for slight hinting, with the pattern's other options at
// what PatternAllowsGlyphText lets through (embedded bitmaps allowed or not: these faces have none).
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

// A glyph's coverage in grey levels and its top-left corner from the pen on the baseline; no image
// for a glyph with nothing to draw (a space).
struct Glyph {
  tk::SurfacePtr image;
  int left = 0, top = 0;
};

// A character's glyph in one sized font and its advance in whole pixels.
struct Character {
  FT_UInt index = 0;
  int advance = 0;
};

// What is known of one sized font, kept with it and freed with it: text already seen needs neither
// the face (locking it sizes it again) nor FreeType.
struct FontCache {
  std::unordered_map<FcChar32, Character> characters;
  std::unordered_map<FT_UInt, Glyph> glyphs;
};

FontCache& CacheOf(cairo_scaled_font_t* font) {
  static cairo_user_data_key_t key;
  if (auto* cache = static_cast<FontCache*>(cairo_scaled_font_get_user_data(font, &key))) return *cache;
  auto* cache = new FontCache;
  if (cairo_scaled_font_set_user_data(font, &key, cache, [](void* c) { delete static_cast<FontCache*>(c); }) !=
      CAIRO_STATUS_SUCCESS) {
    delete cache;
    throw std::bad_alloc();
  }
  return *cache;
}

Glyph Render(FT_Face face, FT_UInt index) {
  Glyph glyph;
  // A glyph FreeType cannot load is left out (cairo would put the whole context in error).
  if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return glyph;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  box.xMin &= -64;
  box.yMin &= -64;
  box.xMax = (box.xMax + 63) & -64;
  box.yMax = (box.yMax + 63) & -64;
  const int width = static_cast<int>((box.xMax - box.xMin) >> 6);
  const int height = static_cast<int>((box.yMax - box.yMin) >> 6);
  if (width <= 0 || height <= 0) return glyph;
  glyph.image.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
  if (cairo_surface_status(glyph.image.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
  cairo_surface_flush(glyph.image.get());
  FT_Bitmap bitmap{};
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  bitmap.num_grays = 256;
  bitmap.width = static_cast<unsigned>(width);
  bitmap.rows = static_cast<unsigned>(height);
  bitmap.pitch = cairo_image_surface_get_stride(glyph.image.get());
  bitmap.buffer = cairo_image_surface_get_data(glyph.image.get());
  FT_Outline_Translate(&slot->outline, -box.xMin, -box.yMin);
  FT_Outline_Get_Bitmap(slot->library, &slot->outline, &bitmap);
  cairo_surface_mark_dirty(glyph.image.get());
  glyph.left = static_cast<int>(box.xMin >> 6);
  glyph.top = static_cast<int>(box.yMax >> 6);
  return glyph;
}

bool Decode(std::string_view utf8, std::vector<FcChar32>* out) {
  auto* bytes = reinterpret_cast<const FcChar8*>(utf8.data());
  for (std::size_t at = 0; at < utf8.size();) {
    FcChar32 c;
    int n = FcUtf8ToUcs4(bytes + at, &c, static_cast<int>(utf8.size() - at));
    if (n <= 0) return false;
    out->push_back(c);
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// The face, sized to the font, locked when first needed and until this goes.
class LockedFace {
 public:
  explicit LockedFace(cairo_scaled_font_t* font) : font_(font) {}
  ~LockedFace() {
    if (face_) cairo_ft_scaled_font_unlock_face(font_);
  }
  LockedFace(const LockedFace&) = delete;
  LockedFace& operator=(const LockedFace&) = delete;
  // Null when cairo cannot open the face; the text is then left to cairo, which draws nothing either.
  FT_Face get() {
    if (!face_) face_ = cairo_ft_scaled_font_lock_face(font_);
    return face_;
  }

 private:
  cairo_scaled_font_t* font_;
  FT_Face face_ = nullptr;
};

// Light hinting leaves an advance as the font scales it, rounded to a whole pixel.
const Character* CharacterOf(FontCache& cache, LockedFace& face, FcChar32 c) {
  auto it = cache.characters.find(c);
  if (it != cache.characters.end()) return &it->second;
  if (!face.get()) return nullptr;
  Character character;
  character.index = FcFreeTypeCharIndex(face.get(), c);
  FT_Fixed advance = 0;
  FT_Get_Advance(face.get(), character.index, FT_LOAD_NO_SCALE, &advance);
  character.advance = static_cast<int>(((FT_MulFix(advance, face.get()->size->metrics.x_scale) + 32) & -64) >> 6);
  return &cache.characters.emplace(c, character).first->second;
}

const Glyph* GlyphOf(FontCache& cache, LockedFace& face, FT_UInt index) {
  auto it = cache.glyphs.find(index);
  if (it != cache.glyphs.end()) return &it->second;
  if (!face.get()) return nullptr;
  return &cache.glyphs.emplace(index, Render(face.get(), index)).first->second;
}

// Adds a glyph's coverage into the mask, as the ADD operator does for 8-bit alpha: saturating.
void AddCoverage(cairo_surface_t* mask, int at_x, int at_y, cairo_surface_t* image) {
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  const int from_stride = cairo_image_surface_get_stride(image), to_stride = cairo_image_surface_get_stride(mask);
  const unsigned char* from = cairo_image_surface_get_data(image);
  unsigned char* to = cairo_image_surface_get_data(mask) + at_y * to_stride + at_x;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned sum = to[y * to_stride + x] + from[y * from_stride + x];
      to[y * to_stride + x] = static_cast<unsigned char>(std::min(sum, 255u));
    }
}

}  // namespace

bool PatternAllowsGlyphText(FcPattern* match) {
  FcBool b;
  int i;
  FcMatrix* matrix;
  auto is = [&](const char* name, FcBool value) {
    return FcPatternGetBool(match, name, 0, &b) == FcResultMatch && b == value;
  };
  if (is(FC_EMBOLDEN, FcTrue) || is(FC_VERTICAL_LAYOUT, FcTrue) || is(FC_AUTOHINT, FcTrue) ||
      is(FC_HINTING, FcFalse) || is(FC_ANTIALIAS, FcFalse) || is(FC_OUTLINE, FcFalse))
    return false;
  if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch) return false;
  // A sub-pixel order would have cairo draw in colour; no hinting in the pattern overrides ours.
  if (FcPatternGetInteger(match, FC_RGBA, 0, &i) == FcResultMatch && i != FC_RGBA_UNKNOWN && i != FC_RGBA_NONE)
    return false;
  if (FcPatternGetInteger(match, FC_HINT_STYLE, 0, &i) == FcResultMatch && i == FC_HINT_NONE) return false;
  return true;
}

bool FaceAllowsGlyphText(FT_Face face, FcPattern* match) {
  return face && FT_IS_SCALABLE(face) && !FT_HAS_FIXED_SIZES(face) && !FT_IS_TRICKY(face) &&
         PatternAllowsGlyphText(match);
}

bool OptionsAllowGlyphText(cairo_scaled_font_t* font) {
  if (cairo_scaled_font_get_type(font) != CAIRO_FONT_TYPE_FT) return false;
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_scaled_font_get_font_options(font, options);
  bool allowed = cairo_font_options_get_antialias(options) == CAIRO_ANTIALIAS_GRAY &&
                 cairo_font_options_get_hint_style(options) == CAIRO_HINT_STYLE_SLIGHT &&
                 cairo_font_options_get_hint_metrics(options) == CAIRO_HINT_METRICS_ON;
  cairo_font_options_destroy(options);
  cairo_matrix_t ctm;
  cairo_scaled_font_get_ctm(font, &ctm);
  cairo_matrix_t font_matrix;
  cairo_scaled_font_get_font_matrix(font, &font_matrix);
  // Sized by a scale alone, drawn without rotation or scaling.
  return allowed && ctm.xx == 1 && ctm.yy == 1 && ctm.xy == 0 && ctm.yx == 0 && font_matrix.xy == 0 &&
         font_matrix.yx == 0 && font_matrix.xx == font_matrix.yy;
}

bool GlyphTextWidth(cairo_scaled_font_t* font, std::string_view utf8, int* width) {
  std::vector<FcChar32> text;
  if (!Decode(utf8, &text)) return false;
  FontCache& cache = CacheOf(font);
  LockedFace face(font);
  int total = 0;
  for (FcChar32 c : text) {
    const Character* character = CharacterOf(cache, face, c);
    if (!character) return false;
    total += character->advance;
  }
  *width = total;
  return true;
}

bool ShowGlyphText(cairo_t* cr, cairo_scaled_font_t* font, int x, int baseline, std::string_view utf8) {
  // Glyphs land on whole pixels only under a whole-pixel translation; cairo's own path for the rest.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) || m.y0 != std::floor(m.y0))
    return false;
  std::vector<FcChar32> text;
  if (!Decode(utf8, &text)) return false;
  struct Placed {
    cairo_surface_t* image;
    int x, y;
  };
  std::vector<Placed> run;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  {
    FontCache& cache = CacheOf(font);
    LockedFace face(font);
    int pen = x;
    for (FcChar32 c : text) {
      const Character* character = CharacterOf(cache, face, c);
      const Glyph* glyph = character ? GlyphOf(cache, face, character->index) : nullptr;
      if (!glyph) return false;
      if (cairo_surface_t* image = glyph->image.get()) {
        Placed p{image, pen + glyph->left, baseline - glyph->top};
        int right = p.x + cairo_image_surface_get_width(image), bottom = p.y + cairo_image_surface_get_height(image);
        if (run.empty()) x0 = p.x, y0 = p.y, x1 = right, y1 = bottom;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, right), y1 = std::max(y1, bottom);
        run.push_back(p);
      }
      pen += character->advance;
    }
  }
  if (run.empty()) return true;
  if (run.size() == 1) {
    cairo_mask_surface(cr, run[0].image, run[0].x, run[0].y);
    return true;
  }
  tk::SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0));
  if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
  cairo_surface_flush(mask.get());
  for (const Placed& p : run) AddCoverage(mask.get(), p.x - x0, p.y - y0, p.image);
  cairo_surface_mark_dirty(mask.get());
  cairo_mask_surface(cr, mask.get(), x0, y0);
  return true;
}

}  // namespace backend
