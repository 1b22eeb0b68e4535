#include "backend/theme/desktop_theme.h"

#include <algorithm>
#include <cctype>

namespace backend {
namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  return std::search(text.begin(), text.end(), word.begin(), word.end(), same) != text.end();
}

// Surfaces in `ground`, everything drawn on them in `ink`. Text and focus marks then stand at 21:1
// against whatever lies behind them; gray text (which nothing shows today) keeps over 7:1.
tk::SystemColorTable TwoColors(tk::Rgb ground, tk::Rgb ink, tk::Rgb gray_text) {
  tk::SystemColorTable t = tk::SystemColorTable::Standard();
  for (tk::TColor surface : {tk::clGradientActiveCaption, tk::clBtnFace, tk::clWindow}) t.Set(surface, ground);
  // Bevels become plain edges: lit and shadowed sides alike.
  for (tk::TColor edge : {tk::clWindowText, tk::clBtnShadow, tk::clBtnHighlight, tk::cl3DDkShadow, tk::cl3DLight,
                          tk::clHighlight})
    t.Set(edge, ink);
  t.Set(tk::clGrayText, gray_text);
  return t;
}

}  // namespace

ThemeContrast ContrastOfTheme(std::string_view name) {
  if (!ContainsIgnoringCase(name, "high") || !ContainsIgnoringCase(name, "contrast")) return ThemeContrast::Standard;
  return ContainsIgnoringCase(name, "inverse") ? ThemeContrast::HighInverse : ThemeContrast::HighLight;
}

tk::SystemColorTable SystemColorsFor(ThemeContrast contrast) {
  constexpr tk::Rgb kBlack{0, 0, 0}, kWhite{0xFF, 0xFF, 0xFF};
  switch (contrast) {
    case ThemeContrast::HighLight: return TwoColors(kWhite, kBlack, {0x55, 0x55, 0x55});
    case ThemeContrast::HighInverse: return TwoColors(kBlack, kWhite, {0xAA, 0xAA, 0xAA});
    case ThemeContrast::Standard: break;
  }
  return tk::SystemColorTable::Standard();
}

}  // namespace backend
