#include "backend/fonts/fontconfig_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include FT_MODULE_H  // the library's reference count

namespace backend {
namespace {

// Faces the window descriptions of our era name, and the installed faces with the same metrics.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kSubstitutes{{
    {"Times New Roman", "Liberation Serif"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Tahoma", "Liberation Sans"},
}};

// The system's configuration is some fifty XML files, and parsing them is most of what starting
// fontconfig costs. We need only where the fonts and their caches are: the families we ask for are
// mapped by our own table above. Whoever points fontconfig at a configuration of their own gets it
// whole, as does a machine where these places hold no fonts.
constexpr char kShortConfiguration[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>
)";

// Our own configuration: the short one where its places hold fonts, else the whole one (the system's,
// or the one the environment names). Null when none loads.
FcConfig* LoadConfiguration() {
  if (!std::getenv("FONTCONFIG_FILE") && !std::getenv("FONTCONFIG_PATH"))
    if (FcConfig* config = CreateShortFontConfiguration()) return config;
  return FcInitLoadConfigAndFonts();
}

// One match for the family and, after it, its substitute: fontconfig prefers the earlier family, so
// an installed family wins and a missing one falls to its substitute without a second match.
FcPattern* MatchPattern(FcConfig* config, std::string_view family, std::string_view substitute, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  for (std::string_view name : {family, substitute}) {
    if (name.empty()) continue;
    std::string text(name);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(text.c_str()));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  return match;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The installed face with the same metrics where our table knows one, else empty.
std::string_view SubstituteFor(std::string_view family) {
  for (auto [wanted, substitute] : kSubstitutes)
    if (SameName(wanted, family)) return substitute;
  return {};
}

// cairo may keep a face after we let it go (in its caches of sized fonts), so the cairo face owns the
// FreeType face it was made from, and the face a reference to its library: the library ends with
// whichever goes last, the service or the last of its faces.
struct HeldFace {
  FT_Face face;
  FT_Library library;
};

void Release(void* held) {
  auto* h = static_cast<HeldFace*>(held);
  FT_Done_Face(h->face);
  FT_Done_Library(h->library);
  delete h;
}

void KeepWithFace(cairo_font_face_t* face, FT_Face loaded, FT_Library library) {
  static const cairo_user_data_key_t kHeld{};  // only its address is used
  FT_Reference_Library(library);
  auto* held = new HeldFace{loaded, library};
  // (cairo could not even note it: the face is in error and never draws)
  if (cairo_font_face_set_user_data(face, &kHeld, held, Release) != CAIRO_STATUS_SUCCESS) Release(held);
}

}  // namespace

FcConfig* CreateShortFontConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  bool loaded = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kShortConfiguration), FcTrue) &&
                FcConfigBuildFonts(config);
  FcFontSet* fonts = loaded ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
  if (fonts && fonts->nfont > 0) return config;
  FcConfigDestroy(config);
  return nullptr;
}

FontconfigFonts::FontconfigFonts() {
  try {
    loading_ = std::async(std::launch::async, LoadConfiguration);
  } catch (const std::system_error&) {  // no thread to spare: load on first use instead
    loading_ = std::async(std::launch::deferred, LoadConfiguration);
  }
}

FontconfigFonts::~FontconfigFonts() {
  using namespace std::chrono_literals;
  if (loading_.valid() && loading_.wait_for(0s) != std::future_status::deferred) config_ = loading_.get();
  faces_.clear();
  if (config_) FcConfigDestroy(config_);
  if (library_) FT_Done_Library(library_);
}

void FontconfigFonts::WaitForConfiguration() {
  if (loading_.valid()) config_ = loading_.get();
  if (!config_) throw std::runtime_error("fontconfig could not be initialised");
}

FcPattern* FontconfigFonts::Find(std::string_view family, bool bold) {
  WaitForConfiguration();
  // Where neither is installed, fontconfig's choice.
  FcPattern* match = MatchPattern(config_, family, SubstituteFor(family), bold);
  if (!match) throw std::runtime_error("no font found for \"" + std::string(family) + "\"");
  return match;
}

FT_Face FontconfigFonts::LoadFace(FcPattern* match) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  // FreeType maps the file: its pages are the page cache's, shared with every process using the font.
  FT_Face face = nullptr;
  if (library_ && FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face) != 0) return nullptr;
  return face;
}

cairo_font_face_t* FontconfigFonts::Face(std::string_view family, bool bold) {
  auto key = std::make_tuple(std::string(family), bold);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  FcPattern* match = Find(family, bold);
  // The face loaded into our own library rather than cairo's; where that fails, cairo opens it.
  FT_Face loaded = LoadFace(match);
  if (loaded) FcPatternAddFTFace(match, FC_FT_FACE, loaded);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  if (loaded) KeepWithFace(face, loaded, library_);
  faces_[key].reset(face);
  return face;
}

}  // namespace backend
