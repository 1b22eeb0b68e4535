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

#include "backend/fonts/font_file_face.h"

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

bool LoadShortConfiguration() {
  if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH")) return false;
  FcConfig* config = CreateShortFontConfiguration();
  if (!config) return false;
  bool usable = FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration holds its own reference
  return usable;
}

bool LoadConfiguration() { return LoadShortConfiguration() || FcInit(); }

// One match for the family and, after it, its substitute: fontconfig prefers the earlier family, so
// an installed family wins and a missing one falls to its substitute without a second match.
FcPattern* MatchPattern(std::string_view family, std::string_view substitute, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  for (std::string_view name : {family, substitute}) {
    if (name.empty()) continue;
    std::string text(name);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(text.c_str()));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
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

FT_Face ReadFace(FcPattern* match) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  return OpenFontFileFace(reinterpret_cast<const char*>(file), index);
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
  auto load = [] { return LoadConfiguration(); };
  try {
    initialised_ = std::async(std::launch::async, load);
  } catch (const std::system_error&) {  // no thread to spare: load on first use instead
    initialised_ = std::async(std::launch::deferred, load);
  }
}

FontconfigFonts::~FontconfigFonts() {
  if (initialised_.valid()) initialised_.wait();
}

void FontconfigFonts::FinishLoading() {
  using namespace std::chrono_literals;
  if (initialised_.valid() && initialised_.wait_for(0s) != std::future_status::deferred) initialised_.wait();
}

void FontconfigFonts::WaitForConfiguration() {
  if (initialised_.valid()) configured_ = initialised_.get();
  if (!configured_) throw std::runtime_error("fontconfig could not be initialised");
}

FcPattern* FontconfigFonts::Find(std::string_view family, bool bold) {
  WaitForConfiguration();
  // Where neither is installed, fontconfig's choice.
  FcPattern* match = MatchPattern(family, SubstituteFor(family), bold);
  if (!match) throw std::runtime_error("no font found for \"" + std::string(family) + "\"");
  return match;
}

cairo_font_face_t* FontconfigFonts::Face(std::string_view family, bool bold) {
  auto key = std::make_tuple(std::string(family), bold);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  FcPattern* match = Find(family, bold);
  // The face read from its file rather than mapped by cairo; where that fails, cairo opens it.
  FT_Face read = ReadFace(match);
  if (read) FcPatternAddFTFace(match, FC_FT_FACE, read);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  if (read) {
    static cairo_user_data_key_t key;
    if (cairo_font_face_set_user_data(face, &key, read, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
        CAIRO_STATUS_SUCCESS)
      FT_Done_Face(read);  // (cairo could not even note it: the face is in error and never draws)
  }
  faces_[key].reset(face);
  return face;
}

FontconfigFonts& SharedFontconfigFonts() {
  // Lives as long as the process: its faces are cached in the library.
  static FontconfigFonts* fonts = new FontconfigFonts();
  return *fonts;
}

}  // namespace backend
