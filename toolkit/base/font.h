#pragma once
// A font as a control asks for it. Height is the character height in pixels: the em size, without
// the internal leading that the full text height (ascent + descent) adds on top.
#include <string>

#include "toolkit/base/colors.h"

namespace tk {

enum class TFontCharset { Default, Russian };

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = 11;
  bool Bold = false;
  TColor Color = clWindowText;
  TFontCharset Charset = TFontCharset::Default;

  friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace tk
